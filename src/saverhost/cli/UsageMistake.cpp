// Usage mistakes said in the person's words.
#include "cli/UsageMistake.h"

#include "cli/OptionTable.h"
#include "support/Suggestion.h"
#include "support/ProgramName.h"

#include <algorithm>

#include <optional>

namespace saverhost {

namespace {

// Turns a failed parse into one sentence for the person. The words are walked again from the
// start, keeping track of the command and of the options it takes, and the first word that does
// not fit is reported, with a likely name if one is close. Only when that walk finds nothing does
// the library's exception decide, by its type and then by its wording. The helpers list command
// names and spell options for these messages.
std::string
commandList(unsigned commands, const char* conjunction = " and ")
{
	std::vector<std::string> names;
	for (const CommandRow& command : kCommands)
		if (commands & commandBit(command.command))
			names.push_back(command.name);
	std::string list;
	// The conjunction goes before the last name only: three names give "a, b and c", two give "a
	// and b", and one stands alone.
	for (size_t i = 0; i < names.size(); i++)
		list += (i == 0 ? "" : i + 1 == names.size() ? conjunction : ", ") + names[i];
	return list;
}

std::string
everyCommand(const char* conjunction)
{
	unsigned all = 0;
	for (const CommandRow& command : kCommands)
		all |= commandBit(command.command);
	return commandList(all, conjunction);
}

// The option a message of the option library is about: the word before its first colon.
std::string
optionOf(const std::string& message)
{
	const size_t colon = message.find(':');
	// A message such as "--size: text" gives "--size"; one without a colon, or not beginning with
	// a dash, gives the neutral "an option".
	return colon == std::string::npos || message.rfind("-", 0) != 0 ? "an option"
																	: message.substr(0, colon);
}

// The option meant, with one dash when the word had one and the option takes that form too:
// XScreenSaver's options and the add-on's own.
std::string
spelledAsTyped(
	const std::string& word, const std::string& meant, const std::vector<std::string>& addOnOptions)
{
	// A word with one dash gets a one-dash suggestion only if the meant option is in one of the
	// two lists; otherwise the suggestion has two dashes.
	const bool oneDash = word.rfind("--", 0) != 0;
	const bool takesOneDash
		= std::find(kXScreenSaverOptions.begin(), kXScreenSaverOptions.end(), meant)
			!= kXScreenSaverOptions.end()
		|| std::find(addOnOptions.begin(), addOnOptions.end(), meant) != addOnOptions.end();
	return (oneDash && takesOneDash ? "-" : "--") + meant;
}

} // namespace

std::string
explainMistake(const CLI::ParseError& error, const std::vector<std::string>& args,
	const std::vector<std::string>& addOnOptions)
{
	const std::string program = programName();
	std::vector<std::string> commandNames;
	for (const CommandRow& known : kCommands)
		commandNames.push_back(known.name);
	const CommandRow* command = nullptr;
	bool optionsEnded = false;
	for (size_t i = 1; i < args.size(); i++) {
		const std::string& word = args[i];
		// Only the first -- ends the options; a later one is treated as a plain word.
		if (word == "--" && !optionsEnded) {
			optionsEnded = true;
			continue;
		}
		std::string name;
		std::optional<std::string> attached;
		if (!optionsEnded && splitOption(word, &name, &attached)) {
			if (name == "help" || name == "h" || name == "version")
				continue;
			bool takesValue = false;
			const unsigned takenBy = commandsTaking(name, &takesValue);
			// Until a command has been seen, only the global options fit.
			const unsigned here
				= kGlobal | (command != nullptr ? commandBit(command->command) : 0u);
			if (takenBy & here) {
				if (takesValue && !attached && i + 1 == args.size())
					return word + " needs a value";
				// The value is stepped over unread, so one that begins with a dash or equals a
				// command's name is not mistaken for either.
				if (takesValue && !attached)
					i++;
				continue;
			}
			// --size=3 is quoted as --size; without an equals sign, find gives npos and substr
			// keeps the whole word.
			const std::string typed = word.substr(0, word.find('='));
			const std::string where = command != nullptr ? command->name : program;
			if (takenBy != 0)
				return typed + " is an option of " + commandList(takenBy) + ", not of " + where
					+ (command == nullptr ? "; give the command first" : "");
			std::vector<std::string> names = optionNamesFor(here);
			// A line without a command can still become a run when it is translated, so the
			// add-on's names are offered there too.
			const bool addOnsHere = command == nullptr || command->command == Command::Run
				|| command->command == Command::Preview;
			if (addOnsHere)
				names.insert(names.end(), addOnOptions.begin(), addOnOptions.end());
			const std::optional<std::string> meant = closestName(name, names);
			return typed + " is not an option of " + where
				+ (meant ? "; did you mean " + spelledAsTyped(word, *meant, addOnOptions) + "?"
						 : "; '" + program + " " + (command != nullptr ? where + " " : "")
							+ "--help' lists them");
		}
		// After -- every word is plain text, a command's name too.
		if (command == nullptr && optionsEnded)
			return "a command is needed before --: " + everyCommand(" or ");
		if (command == nullptr) {
			for (const CommandRow& known : kCommands)
				if (word == known.name)
					command = &known;
			if (command != nullptr)
				continue;
			const std::optional<std::string> meant = closestName(word, commandNames);
			return "'" + word + "' is not a command; the commands are " + everyCommand(" and ")
				+ (meant ? "; did you mean " + *meant + "?" : "");
		}
		return command->name + std::string(" takes options only, not the word '") + word + "'";
	}
	if (command == nullptr)
		return "a command is needed: " + everyCommand(" or ");

	const std::string message = error.what();
	if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr)
		return message; // our own checks' words, after the option's name
	// "Could not convert: --quiet = abc": a value given to a switch.
	const std::string convert = "Could not convert: ";
	// In the example above, the text between the prefix and " = " is the switch, --quiet, and the
	// value abc starts three characters after the match, past " = ".
	const size_t equals = message.find(" = ");
	if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr
		&& message.rfind(convert, 0) == 0 && equals != std::string::npos)
		return message.substr(convert.size(), equals - convert.size())
			+ " is a switch: give it alone, or =true or =false, not '" + message.substr(equals + 3)
			+ "'";
	// An option given too often and one lacking its value can arrive as the same exception type,
	// so the wording tells them apart.
	if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr)
		return optionOf(message)
			+ (message.find("At Most") != std::string::npos ? " is given more than once"
															: " needs a value");
	return "the command line cannot be read (" + message + ")";
}

} // namespace saverhost
