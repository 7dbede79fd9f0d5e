// The option-file reader: XScreenSaver's XML read through expat, each option checked as it comes.
#include "addon/OptionFile.h"

#include "support/Failure.h"
#include "support/TextNumbers.h"

#include <expat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace saverhost {

namespace {

// Far beyond any program description; a bigger file is not one.
constexpr std::uintmax_t kLargestFile = 1 << 20;

// Elements of XScreenSaver's format that say nothing about the command line: layout, links,
// text. <select> lists choices that each stand for a whole argument; they are not read here.
constexpr const char* kOtherElements[] = {"command", "hgroup", "vgroup", "video",
	"xscreensaver-updater", "xscreensaver-image", "_description", "select", "option"};

// Wraps the array expat passes to a start handler: name, value, name, value, then null. The
// strings last only for that callback, so whatever must outlive it is copied into a std::string.
struct Attributes {
	const XML_Char** pairs;

	const char* Get(const char* name) const
	{
		// Stepping by two keeps pair on a name, and the closing null stands where the next name
		// would be, so an element without attributes ends the loop at once.
		for (const XML_Char** pair = pairs; *pair != nullptr; pair += 2)
			if (std::strcmp(pair[0], name) == 0)
				return pair[1];
		return nullptr;
	}
};

// Strips one or two leading dashes, so "--count" and "-count" both give "count". Gives nothing for
// "count" (no dash), "--" (nothing left), "---count" (a dash still leads) or "--mode fast" (the
// space is no option character). Dashes and underscores inside the word are kept.
std::optional<std::string>
spellingOf(std::string_view word)
{
	if (word.substr(0, 2) == "--")
		word.remove_prefix(2);
	else if (word.substr(0, 1) == "-")
		word.remove_prefix(1);
	else
		return std::nullopt;
	if (word.empty() || word[0] == '-')
		return std::nullopt;
	for (char c : word)
		if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
			return std::nullopt;
	return std::string(word);
}

// Parses one text and is then spent: the parser is told its input is complete, and Read moves the
// result out. Expat calls back into Started for every opening tag, which fills fFile; a Failure
// raised there waits in fMistake until expat has returned to Read.
class Reader {
public:
	explicit Reader(const std::filesystem::path& path) :
		fParser(XML_ParserCreate(nullptr), XML_ParserFree)
	{
		if (!fParser)
			throw std::bad_alloc();
		// Set before parsing because every message from fail begins with this path.
		fFile.path = path;
		// Expat hands this pointer back to both callbacks, so the Reader must stay at the same
		// address while it parses.
		XML_SetUserData(fParser.get(), this);
		XML_SetElementHandler(fParser.get(), &Reader::started, &Reader::ended);
	}

	OptionFile Read(std::string_view text)
	{
		// The final 1 says the whole text is here, so an element left open is reported as an
		// error. Text from readOptionFile is at most 1 MiB, so its length fits an int.
		const XML_Status status = XML_Parse(fParser.get(), text.data(), int(text.size()), 1);
		// Looked at before status: stopping the parser makes XML_Parse fail too, and its general
		// "aborted" error would hide the real reason. The text already has its file and line, so
		// it is thrown as it is and not through fail.
		if (!fMistake.empty())
			throw Failure(fMistake);
		if (status != XML_STATUS_OK)
			fail(XML_ErrorString(XML_GetErrorCode(fParser.get())));
		if (fFile.program.empty())
			fail("no <screensaver name=\"...\"> element");
		return std::move(fFile);
	}

private:
	static void started(void* self, const XML_Char* name, const XML_Char** attributes)
	{
		static_cast<Reader*>(self)->Started(name, Attributes{attributes});
	}
	// Balances the fDepth++ in Started.
	static void ended(void* self, const XML_Char*) { static_cast<Reader*>(self)->fDepth--; }

	void Started(std::string_view element, const Attributes& attributes)
	{
		// Expat may still deliver a callback after it is told to stop; the first mistake is the
		// one kept.
		if (!fMistake.empty())
			return;
		try {
			// Only the root element sees depth 0. Below it depth no longer matters, so a <number>
			// inside an <hgroup> is read like one directly under <screensaver>.
			if (fDepth++ == 0)
				readProgram(element, attributes);
			else if (element == "number")
				readNumber(attributes);
			else if (element == "boolean")
				readSwitches(attributes);
			else if (element == "string" || element == "file")
				readValue(attributes, std::string(element));
			else if (!isOtherElement(element))
				fail("<" + std::string(element) + "> is not an element of an option file");
		} catch (const Failure& mistake) {
			// Expat is C: nothing may unwind through it.
			fMistake = mistake.what();
			XML_StopParser(fParser.get(), XML_FALSE);
		}
	}

	// An element that is neither read nor listed here is refused, so a misspelt <number> is
	// reported and its option does not quietly vanish.
	static bool isOtherElement(std::string_view element)
	{
		for (const char* other : kOtherElements)
			if (element == other)
				return true;
		return false;
	}

	void readProgram(std::string_view element, const Attributes& attributes)
	{
		if (element != "screensaver")
			fail("the file holds <" + std::string(element) + ">, not <screensaver>");
		const char* name = attributes.Get("name");
		if (name == nullptr || *name == '\0')
			fail("<screensaver> has no name");
		fFile.program = name;
		const char* label = attributes.Get("_label");
		fFile.label = label != nullptr ? label : name;
	}

	// <number id="count" arg="--count %" low="1" high="64" default="8"/>
	void readNumber(const Attributes& attributes)
	{
		AddOnOption option = valueOption(attributes, "number");
		option.number = true;
		// Starts true and is cleared by the first of low, high and default that is not whole:
		// low="1" high="64" keeps it, low="0.5" clears it. With none of the three given it stays
		// true.
		option.wholeNumber = true;
		for (const auto& [bound, field] : {std::pair{"low", &option.low},
				 std::pair{"high", &option.high}, std::pair{"default", &option.byDefault}}) {
			const char* text = attributes.Get(bound);
			if (text == nullptr)
				continue;
			*field = text;
			if (!numberIn<double>(text))
				fail(std::string("<number id=\"") + option.entry + "\"> has " + bound + "=\"" + text
					+ "\", which is no number");
			option.wholeNumber = option.wholeNumber && numberIn<long long>(text);
		}
		// No value would lie between them: every one given would be refused.
		if (!option.low.empty() && !option.high.empty()
			&& *numberIn<double>(option.low) > *numberIn<double>(option.high))
			fail(std::string("<number id=\"") + option.entry + "\"> has low=\"" + option.low
				+ "\" above high=\"" + option.high + "\"");
		add(std::move(option));
	}

	// <string id="text" arg="--text %"/>, and <file> alike.
	void readValue(const Attributes& attributes, const std::string& element)
	{
		add(valueOption(attributes, element.c_str()));
	}

	// <boolean id="wire" arg-set="--wireframe"/> sets the entry to true; arg-unset to false.
	void readSwitches(const Attributes& attributes)
	{
		const std::string entry = required(attributes, "boolean", "id");
		const char* set = attributes.Get("arg-set");
		const char* unset = attributes.Get("arg-unset");
		if (set == nullptr && unset == nullptr)
			fail("<boolean id=\"" + entry + "\"> has neither arg-set nor arg-unset");
		// Each argument present becomes a switch of its own on the same entry:
		// arg-set="--wireframe" with arg-unset="--solid" adds "wireframe" giving true and "solid"
		// giving false.
		for (const auto& [arg, value] : {std::pair{set, "true"}, std::pair{unset, "false"}}) {
			if (arg == nullptr)
				continue;
			const std::optional<std::string> spelling = spellingOf(arg);
			if (!spelling)
				fail("<boolean id=\"" + entry + "\"> has the argument \"" + arg
					+ "\"; expected one option such as --" + entry);
			AddOnOption option;
			option.spelling = *spelling;
			option.entry = entry;
			option.kind = AddOnOption::Kind::Switch;
			option.switchValue = value;
			option.label = labelOf(attributes, entry);
			add(std::move(option));
		}
	}

	AddOnOption valueOption(const Attributes& attributes, const char* element)
	{
		AddOnOption option;
		option.entry = required(attributes, element, "id");
		const std::string arg = required(attributes, element, "arg");
		// "--count %" splits at index 7 into "--count" and " %". Without a space spelling is
		// empty, and the test below then stops before arg.substr(space), which would throw for
		// npos.
		const size_t space = arg.find(' ');
		const std::optional<std::string> spelling
			= space == std::string::npos ? std::nullopt : spellingOf(arg.substr(0, space));
		if (!spelling || arg.substr(space) != " %")
			fail(std::string("<") + element + " id=\"" + option.entry + "\"> has arg=\"" + arg
				+ "\"; expected an option and its value, such as \"--" + option.entry + " %\"");
		option.spelling = *spelling;
		option.label = labelOf(attributes, option.entry);
		return option;
	}

	std::string required(const Attributes& attributes, const char* element, const char* name)
	{
		const char* value = attributes.Get(name);
		// An empty attribute counts as absent.
		if (value == nullptr || *value == '\0')
			fail(std::string("<") + element + "> has no " + name);
		return value;
	}

	static std::string labelOf(const Attributes& attributes, const std::string& entry)
	{
		const char* label = attributes.Get("_label");
		// Falls back to the entry only when _label is absent; an empty _label stays empty.
		return label != nullptr ? label : entry;
	}

	void add(AddOnOption option)
	{
		// Compared without dashes, so "-count" and "--count" clash. Two options may still set the
		// same entry, as a boolean's pair does.
		if (fFile.Find(option.spelling) != nullptr)
			fail("--" + option.spelling + " is declared twice");
		fFile.options.push_back(std::move(option));
	}

	// The line is where expat stands now: inside a callback, that of the element being read.
	[[noreturn]] void fail(const std::string& what) const
	{
		throw Failure(fFile.path.string() + ": line "
			+ std::to_string(XML_GetCurrentLineNumber(fParser.get())) + ": " + what);
	}

	std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> fParser;
	OptionFile fFile;
	// How many elements are open.
	int fDepth = 0;
	// The first failure raised in a callback, with file and line; empty while there is none.
	std::string fMistake;
};

} // namespace

// The pointer leads into options, so it holds only while that vector is neither changed nor
// destroyed.
const AddOnOption*
OptionFile::Find(std::string_view spelling) const
{
	for (const AddOnOption& option : options)
		if (option.spelling == spelling)
			return &option;
	return nullptr;
}

std::filesystem::path
optionFileOf(const std::filesystem::path& addOn)
{
	// Appends and does not replace an extension, so Dots gives Dots.xml and Dots.2 gives
	// Dots.2.xml. addOnOfProgram goes the other way by dropping the last extension; the two must
	// agree.
	std::filesystem::path file = addOn;
	file += ".xml";
	return file;
}

// Opens no file: path only labels the messages and the result.
OptionFile
parseOptionFile(std::string_view text, const std::filesystem::path& path)
{
	return Reader(path).Read(text);
}

OptionFile
readOptionFile(const std::filesystem::path& path)
{
	std::error_code error;
	if (!std::filesystem::is_regular_file(path, error))
		throw Failure(path.string() + ": not an option file (no regular file)");
	// Checked before reading, so a huge file is never pulled into memory. Exactly 1048576 bytes
	// still passes.
	if (std::filesystem::file_size(path, error) > kLargestFile)
		throw Failure(path.string() + ": too large for an option file");
	std::ifstream in(path, std::ios::binary);
	const std::string text(std::istreambuf_iterator<char>(in), {});
	if (in.bad() || !in.is_open())
		throw Failure(path.string() + ": cannot read the option file: " + systemError(errno));
	return parseOptionFile(text, path);
}

} // namespace saverhost
