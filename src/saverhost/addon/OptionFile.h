// An add-on's option file: its XScreenSaver program, and each option's spelling and state entry.
#ifndef SAVERHOST_OPTION_FILE_H
#define SAVERHOST_OPTION_FILE_H

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace saverhost {

// One option of an add-on's XScreenSaver program, as its option file declares it: the spelling
// on the command line and the entry of the add-on's state message that it sets.
struct AddOnOption {
	enum class Kind {
		Value, // "--count N" sets the entry to N
		Switch // "--wireframe" alone sets the entry to switchValue
	};
	std::string spelling; // without dashes: "count" stands for -count and --count
	std::string entry;
	Kind kind = Kind::Value;
	bool wholeNumber = false; // a <number> with whole bounds: its value must be a whole number
	bool number = false;      // a <number>: its value must be a number
	std::string switchValue;  // a Switch's "true" or "false"
	std::string label;        // what XScreenSaver's settings dialog calls it
	// A <number>'s bounds and default as the file gives them; empty when it gives none.
	std::string low, high, byDefault;
};

// An add-on's option file: the XScreenSaver program description (XScreenSaver's XML format)
// that names the program, its options and the state entry each one sets. XScreenSaver's
// settings dialog reads the same file to draw its sliders and switches.
struct OptionFile {
	std::filesystem::path path;
	std::string program; // <screensaver name="...">
	std::string label;   // <screensaver _label="...">
	std::vector<AddOnOption> options;

	// The option spelled so (without dashes), or null.
	const AddOnOption* Find(std::string_view spelling) const;
};

// The option file of an add-on image lies beside it: its file name with ".xml" appended.
std::filesystem::path optionFileOf(const std::filesystem::path& addOn);

// Throws Failure ("FILE: line N: what") when the text is not a well-formed option file.
OptionFile parseOptionFile(std::string_view text, const std::filesystem::path& path);
// Throws Failure when the file cannot be read or is not a well-formed option file.
OptionFile readOptionFile(const std::filesystem::path& path);

} // namespace saverhost

#endif
