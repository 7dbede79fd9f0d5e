// The generated parts of an add-on's XScreenSaver program page.
#include "manual/HackManual.h"

#include "addon/OptionFile.h"
#include "cli/OptionTable.h"
#include "manual/Roff.h"
#include "support/Failure.h"

#include <CLI/CLI.hpp>

namespace saverhost {

namespace {

// Builds the SYNOPSIS and OPTIONS text of a page from two lists of entries: the options that run
// shares with XScreenSaver first, the add-on's own after them. Both lists hold unescaped text in
// the same form, and one loop at the end turns them into roff, so the two sections name the same
// options in the same order.
struct Entry {
	std::string name; // with its one dash
	std::string value;
	std::string help; // plain text
};

// The help of an XScreenSaver option in run names its one-dash form, which this page heads it with.
std::string
withoutOtherForm(std::string help, const std::string& name)
{
	// With name "root" the suffix is " (also -root)"; help that does not end in exactly that comes
	// back unchanged.
	const std::string otherForm = " (also -" + name + ")";
	if (help.size() >= otherForm.size()
		&& help.compare(help.size() - otherForm.size(), otherForm.size(), otherForm) == 0)
		help.resize(help.size() - otherForm.size());
	return help;
}

std::vector<Entry>
xscreensaverEntries(const CLI::App& app)
{
	const CLI::App* run = app.get_subcommand("run");
	std::vector<Entry> entries;
	for (const char* const spelling : kXScreenSaverOptions) {
		const std::string name = spelling;
		const CLI::Option* option = run->get_option_no_throw("--" + name);
		if (option == nullptr)
			throw Failure("run takes no --" + name + ", an option XScreenSaver gives its programs");
		entries.push_back({"-" + name, option->get_type_size() != 0 ? option->get_type_name() : "",
			withoutOtherForm(option->get_description(), name)});
	}
	return entries;
}

std::vector<Entry>
addOnEntries(const OptionFile& file)
{
	std::vector<Entry> entries;
	for (const AddOnOption& option : file.options) {
		bool takesValue = false;
		// takesValue only receives the call's answer; the value shown on the page follows from the
		// option's kind.
		if (isHostOption(option.spelling, &takesValue))
			continue;
		const bool value = option.kind == AddOnOption::Kind::Value;
		std::string help = option.label;
		// Label "Speed", low 1, high 10, default 5 and entry speed give "Speed, 1 to 10; 5 when
		// not given. It sets the add-on's state entry speed"; sentence() adds the last full stop.
		// A range with one end missing is left out.
		if (!option.low.empty() && !option.high.empty())
			help += ", " + option.low + " to " + option.high;
		if (!option.byDefault.empty())
			help += "; " + option.byDefault + " when not given";
		help += ". It sets the add-on's state entry " + option.entry
			+ (value ? "" : " to " + option.switchValue);
		entries.push_back(
			{"-" + option.spelling, value ? (option.number ? "N" : "VALUE") : "", help});
	}
	return entries;
}

} // namespace

ManualParts
hackManualParts(const CLI::App& app, const OptionFile& file)
{
	std::vector<Entry> entries = xscreensaverEntries(app);
	const std::vector<Entry> own = addOnEntries(file);
	entries.insert(entries.end(), own.begin(), own.end());

	std::string synopsis = ".B " + roffText(file.program) + "\n";
	std::string options;
	for (const Entry& entry : entries) {
		// A "-speed" that takes N becomes [\fB\-speed\fR \fIN\fR]; without a value the bracket
		// closes right after the name.
		synopsis += "[\\fB" + roffText(entry.name) + "\\fR"
			+ (entry.value.empty() ? "" : " \\fI" + roffText(entry.value) + "\\fR") + "]\n";
		options += roffEntry({entry.name}, entry.value, roffText(sentence(entry.help)));
	}
	return {{"SYNOPSIS", synopsis}, {"OPTIONS", options}};
}

} // namespace saverhost
