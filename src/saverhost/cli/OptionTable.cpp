// Every option's row, with the checks of its value, and the lookups of names and flags.
#include "cli/OptionTable.h"

#include "support/OutputFile.h"
#include "support/TextNumbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace saverhost {

namespace {

// Both the test and the message in kSizeCheck read this limit, so they cannot drift apart. The
// largest size it lets through, 16384x16384, has 268435456 pixels, which still fits a signed
// 32-bit number.
constexpr int32_t kLargestSide = 16384;

// An empty string tells CLI11 that the value is good, and anything else is the error's wording;
// the validators below answer the same way. They leave text as typed, because CLI11 would go on to
// store whatever a validator wrote into it.
const CLI::Validator kSizeCheck(
	[](std::string& text) -> std::string {
		PixelSize size;
		if (!parseSize(text, &size))
			return "expected WIDTHxHEIGHT, such as 800x600, not '" + text + "'";
		// parseSize settles only the form, so 0x600 and 20000x600 get this far and are refused
		// here for their range.
		if (size.width < 1 || size.height < 1 || size.width > kLargestSide
			|| size.height > kLargestSide)
			return "each side must be 1 to " + std::to_string(kLargestSide) + " pixels";
		return "";
	},
	"WxH");

// A whole number within limits, said in the person's words whatever was typed instead.
CLI::Validator
wholeNumber(int32_t lowest, int32_t highest)
{
	// Both limits are themselves allowed: with 1 and 10000000, --frames takes either of them and
	// refuses 0.
	return CLI::Validator(
		[lowest, highest](std::string& text) -> std::string {
			const std::optional<int32_t> value = numberIn<int32_t>(text);
			// The missing number is tested first, so value is read only when there is one.
			if (!value || *value < lowest || *value > highest)
				return "expected a whole number from " + std::to_string(lowest) + " to "
					+ std::to_string(highest) + ", not '" + text + "'";
			return "";
		},
		"");
}

CLI::Validator
oneOf(std::vector<int32_t> choices)
{
	// The lambda holds its own copy of choices, since the validator stays in kOptions long after
	// this call has returned.
	return CLI::Validator(
		[choices](std::string& text) -> std::string {
			const std::optional<int32_t> value = numberIn<int32_t>(text);
			if (value && std::find(choices.begin(), choices.end(), *value) != choices.end())
				return "";
			std::string list;
			// For 8, 15, 16 and 32 this builds "8, 15, 16 or 32". The first place is tested before
			// the last, so a list of one choice gets no " or ".
			for (size_t i = 0; i < choices.size(); i++)
				list += (i == 0                           ? ""
								: i + 1 == choices.size() ? " or "
														  : ", ")
					+ std::to_string(choices[i]);
			return "expected " + list + ", not '" + text + "'";
		},
		"");
}

const CLI::Validator kSettingCheck(
	[](std::string& text) -> std::string {
		if (!parseSetting(text))
			return "expected NAME=VALUE, not '" + text + "'";
		return "";
	},
	"NAME=VALUE");

// The name of a state entry, as the add-on's state message holds it.
constexpr size_t kLongestEntryName = 255;

// Unlike kSettingCheck, which serves names of a panel's controls, this one also limits the name's
// length, as run and preview hand the name on as a state entry.
const CLI::Validator kStateEntryCheck(
	[](std::string& text) -> std::string {
		const std::optional<Setting> setting = parseSetting(text);
		if (!setting)
			return "expected NAME=VALUE, not '" + text + "'";
		// size() counts bytes, so a name with letters outside ASCII reaches the limit with fewer
		// than 255 letters.
		if (setting->name.size() > kLongestEntryName)
			return "the name is " + std::to_string(setting->name.size())
				+ " characters long; a state entry's name has at most "
				+ std::to_string(kLongestEntryName);
		return "";
	},
	"NAME=VALUE");

const CLI::Validator kLabelCheck(
	[](std::string& text) -> std::string {
		return text.empty() ? "needs the label of one of the panel's tabs, not an empty one" : "";
	},
	"");

const CLI::Validator kWindowIdCheck(
	[](std::string& text) -> std::string {
		if (!parseWindowId(text))
			return "'" + text + "' is not a window id (decimal or 0x hex, such as 0x1e00007)";
		return "";
	},
	"ID");

const CLI::Validator kDisplayCheck(
	[](std::string& text) -> std::string {
		return text.empty() ? "needs the name of an X display, such as :1, not an empty one" : "";
	},
	"NAME");

// An output file's name ends in its format's extension, in any case; a stream needs none.
CLI::Validator
outputNamed(std::string extension, std::string format, const char* typeName)
{
	return CLI::Validator(
		[extension, format](std::string& text) -> std::string {
			const std::filesystem::path path(text);
			// The stream test comes first because "-" has no extension and would fail the
			// comparison below.
			if (namesStream(path))
				return "";
			// extension() keeps the dot, so the extension handed in must have one too, in lower
			// case: RUN.WEBP becomes ".webp" and passes. A file named just ".png" counts as having
			// no extension and is refused.
			std::string given = path.extension().string();
			// std::tolower is undefined for negative values other than EOF, which a plain char can
			// hold for bytes above 127; hence the cast to unsigned char.
			for (char& c : given)
				c = char(std::tolower(static_cast<unsigned char>(c)));
			if (given != extension)
				return format + "; give a name ending in " + extension;
			return "";
		},
		typeName);
}

const CLI::Validator kWebPName
	= outputNamed(".webp", "the animation is written as animated WebP", "FILE.webp");
const CLI::Validator kPngName = outputNamed(".png", "the picture is written as PNG", "FILE.png");

} // namespace

// The rows copy the validators above, and objects in one source file are initialised in the order
// they are written, so the table must stay below them. The array's length is fixed here and in the
// header: a new row needs both raised, and a length above the number of rows would leave rows with
// a null flag, which flagsOf cannot read. Rows that share a flag, as --set and --out do, have
// commands that do not overlap.
const std::array<OptionRow, 20> kOptions = {{
	{"--add-on", "PATH", &Options::addOn, kGlobal, "The screen-saver add-on image to load",
		CLI::Validator()},
	{"-q,--quiet", nullptr, &Options::quiet, kGlobal,
		"Print nothing but errors and warnings: no progress bar, no report", CLI::Validator()},
	{"--screen", "FILE", &Options::screen, kRun | kPreview,
		"A PNG, JPEG, GIF or WebP picture to show on the screen that the saver copies, for a run "
		"written to files (default: a built-in desktop; on a display, what the display shows)",
		CLI::Validator()},
	{"--size", "WxH", &Options::size, kRun | kPreview | kConfig,
		"Size of the view in pixels, for output written to files (on a display: the screen's "
		"or the window's)",
		kSizeCheck},
	{"--depth", "BITS", &Options::depth, kRun | kPreview,
		"Colour depth of the screen: 8 (palette), 15, 16 or 32 (default 32; on a display, the "
		"one nearest the display's)",
		oneOf({8, 15, 16, 32})},
	{"--frames", "N", &Options::frames, kRun,
		"Frames to draw (default 300 for files; on a display, until the run is ended)",
		wholeNumber(1, 10000000)},
	{"--set", "NAME=VALUE", &Options::settings, kRun | kPreview,
		"Hand the add-on the state entry NAME=VALUE for this run only, typed as the stored "
		"entry is, else int32 for a whole number, bool for true or false, a string otherwise; "
		"a number for an entry that the add-on's option file describes must lie in the range "
		"the file gives it, as for the add-on's own option; the stored settings are left as "
		"they are (repeatable)",
		kStateEntryCheck},
	{"--set", "NAME=VALUE", &Options::settings, kConfig,
		"Move the panel's control whose view name is NAME to VALUE as a person would, and store "
		"the settings the add-on keeps (repeatable)",
		kSettingCheck},
	{"--out", "FILE", &Options::out, kRun,
		"Write the run as an animated WebP that a web browser plays, or to standard output for -",
		kWebPName},
	{"--out", "FILE", &Options::out, kPreview | kConfig,
		"Write the picture as a PNG file, or to standard output for -", kPngName},
	{"--frames-dir", "DIR", &Options::framesDir, kRun,
		"Write every frame as DIR/frame-00000.png and on, with exactly the pixels drawn",
		CLI::Validator()},
	{"--realtime", nullptr, &Options::realtime, kRun,
		"Draw files at the saver's own pace, one frame per tick, instead of as fast as possible "
		"(a display always is)",
		CLI::Validator()},
	{"--reset", nullptr, &Options::reset, kSettings,
		"Remove the stored settings of the add-on, which then uses its defaults; damaged ones are "
		"kept aside",
		CLI::Validator()},
	{"--tab", "LABEL", &Options::tab, kConfig,
		"The tab of the panel to show, by its label (default: the one the panel opens with)",
		kLabelCheck},
	{"--root", nullptr, &Options::root, kRun,
		"Draw into the root window, or into the window XScreenSaver names in "
		"XSCREENSAVER_WINDOW (also -root)",
		CLI::Validator()},
	{"--window", nullptr, &Options::window, kRun,
		"Run in an ordinary window, the saver drawn at the window's size on the desktop scaled to "
		"it, instead of covering every monitor (also -window)",
		CLI::Validator()},
	{"--window-id", "ID", &Options::windowId, kRun,
		"Draw into the X window with this id, decimal or 0x hex (also -window-id)", kWindowIdCheck},
	{"--fps", nullptr, &Options::fps, kRun,
		"Show the frames per second and the processor load over the frames (also -fps)",
		CLI::Validator()},
	{"--display", "NAME", &Options::display, kRun | kPreview | kConfig,
		"Show on this X display, such as :1, instead of the one DISPLAY names (also -display)",
		kDisplayCheck},
	{"--wayland", nullptr, &Options::wayland, kRun | kPreview | kConfig,
		"Show on the Wayland compositor that WAYLAND_DISPLAY names (default wayland-0), not on "
		"the X display; chosen by itself when WAYLAND_DISPLAY is set",
		CLI::Validator()},
}};

std::string
exitStatusHelp()
{
	// The result starts "Exit codes: 0 success; 1 failure" and closes with "128 + N: a run ended
	// early by signal N." The rows' detail is left out.
	std::string help = "Exit codes:";
	for (const ExitStatusRow& row : kExitStatuses) {
		// "128 + N" needs a colon to keep it apart from its meaning; a bare number does not.
		const bool bare = std::string_view(row.status).find(' ') == std::string_view::npos;
		// The first row is known by its address, so the loop must go over references; a copy of
		// the row would never compare equal.
		help += std::string(&row == kExitStatuses.data() ? " " : "; ") + row.status
			+ (bare ? " " : ": ") + row.meaning;
	}
	return help + ".";
}

// Fills size only on success; on a refusal the caller's value is untouched, which is why the
// numbers go into a local first.
bool
parseSize(const std::string& text, PixelSize* size)
{
	const char* begin = text.data();
	const char* end = begin + text.size();
	// The first x of either case divides the text. A second one, as in 800x600x2, stops the
	// height's number short of the end and so fails the test below.
	const char* cross = std::find_if(begin, end, [](char c) { return c == 'x' || c == 'X'; });
	if (cross == end)
		return false;
	PixelSize parsed;
	// from_chars skips no blanks, takes no plus sign and ignores the locale. It stops quietly at
	// the first character that does not fit, so each number must also be seen to end exactly at
	// the cross or at the end of the text. A number too large for its field comes back as an error
	// in ec.
	const auto width = std::from_chars(begin, cross, parsed.width);
	const auto height = std::from_chars(cross + 1, end, parsed.height);
	if (width.ec != std::errc() || width.ptr != cross || height.ec != std::errc()
		|| height.ptr != end || cross == begin || cross + 1 == end)
		return false;
	*size = parsed;
	return true;
}

std::optional<Setting>
parseSetting(const std::string& text)
{
	// "a=b=c" gives the name a and the value "b=c"; "a=" gives an empty value, and "=5" is refused
	// for having no name.
	const size_t equals = text.find('=');
	if (equals == std::string::npos || equals == 0)
		return std::nullopt;
	return Setting{text.substr(0, equals), text.substr(equals + 1)};
}

bool
splitOption(const std::string& word, std::string* name, std::optional<std::string>* attached)
{
	// A lone "-" stands for a stream and "--" is no option's name, so neither is split.
	if (word.size() < 2 || word[0] != '-' || word == "--")
		return false;
	std::string rest = word.substr(word[1] == '-' ? 2 : 1);
	if (rest.empty())
		return false;
	// For "--size=800x600" the name is size and attached is "800x600". Without an equals sign
	// attached is not written, so the caller must hand it in empty.
	const size_t equals = rest.find('=');
	if (equals != std::string::npos) {
		*attached = rest.substr(equals + 1);
		// The value has to be copied out before this cuts it off.
		rest.resize(equals);
	}
	*name = rest;
	return true;
}

std::vector<std::string>
flagsOf(const OptionRow& row)
{
	std::vector<std::string> flags;
	const std::string text = row.flag;
	// With no comma left, min turns npos into the text's length, so the last flag is taken whole
	// and start moves one past the length, which ends the loop. In "-q,--quiet", 10 characters
	// long, start goes 0, 3, 11.
	for (size_t start = 0; start <= text.size();) {
		const size_t comma = std::min(text.find(',', start), text.size());
		flags.push_back(text.substr(start, comma - start));
		start = comma + 1;
	}
	return flags;
}

unsigned
commandsTaking(const std::string& name, bool* takesValue)
{
	// Bits add up over the rows: "out" has one row for run and another for preview and config, and
	// the result holds all three. takesValue is written only on a match, so it needs a value
	// beforehand, as isHostOption gives it.
	unsigned commands = 0;
	for (const OptionRow& row : kOptions)
		for (const std::string& flag : flagsOf(row))
			if (flag.substr(flag.find_first_not_of('-')) == name) {
				commands |= row.commands;
				*takesValue = row.valueName != nullptr;
			}
	return commands;
}

bool
isHostOption(const std::string& name, bool* takesValue)
{
	*takesValue = false;
	// These names have no row in kOptions, so they are answered here, as switches.
	if (name == "help" || name == "h" || name == "version")
		return true;
	return commandsTaking(name, takesValue) != 0;
}

// A row counts when it shares at least one command with the set asked for. A name can come twice:
// kRun | kConfig matches both rows of --set. Short flags such as -q are passed over.
std::vector<std::string>
optionNamesFor(unsigned commands)
{
	std::vector<std::string> names;
	for (const OptionRow& row : kOptions)
		if (row.commands & commands)
			for (const std::string& flag : flagsOf(row))
				if (flag.rfind("--", 0) == 0)
					names.push_back(flag.substr(2));
	return names;
}

} // namespace saverhost
