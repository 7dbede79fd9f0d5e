// The generated parts of saverhost(1), read from the command line's own declaration.
#include "manual/HostManual.h"

#include "cli/OptionTable.h"
#include "manual/Roff.h"

#include <CLI/CLI.hpp>

namespace saverhost {

namespace {

// The options a command's --help lists, but its --help flag, which the page names once.
std::string
optionEntries(const CLI::App& app, bool withHelp)
{
	std::string roff;
	for (const CLI::Option* option : app.get_options()) {
		// An option in no group is hidden from --help.
		if (option->get_group().empty() || (!withHelp && option == app.get_help_ptr()))
			continue;
		roff += optionEntry(*option);
	}
	return roff;
}

} // namespace

std::string
optionEntry(const CLI::Option& option)
{
	std::vector<std::string> names;
	for (const std::string& name : option.get_snames())
		names.push_back("-" + name);
	for (const std::string& name : option.get_lnames())
		names.push_back("--" + name);
	// As CLI11's help: a flag takes no value and shows none.
	const std::string value = option.get_type_size() != 0 ? option.get_type_name() : "";
	return roffEntry(names, value, roffText(sentence(option.get_description())));
}

ManualParts
hostManualParts(const CLI::App& app)
{
	std::string commands;
	for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
		commands += ".SS " + roffText(command->get_name()) + "\n"
			+ roffText(command->get_description()) + "\n" + optionEntries(*command, false);

	std::string statuses;
	for (const ExitStatusRow& row : kExitStatuses) {
		std::string meaning = roffText(sentence(row.meaning));
		if (*row.detail != '\0')
			meaning += "\n" + roffText(row.detail);
		statuses += roffEntry({row.status}, "", meaning);
	}
	return {
		{"OPTIONS", optionEntries(app, true)}, {"COMMANDS", commands}, {"EXIT_STATUS", statuses}};
}

} // namespace saverhost
