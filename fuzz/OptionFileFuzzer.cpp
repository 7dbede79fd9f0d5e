// The reader of add-on option files on any bytes: each input is a file that is either refused
// with a Failure naming it and a line, or read into options that each have a spelling and an
// entry, found again by their spelling, no spelling twice.
#include "support/Failure.h"
#include "addon/OptionFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void
fault(const char* what)
{
	std::fprintf(stderr, "option_file_fuzzer: %s\n", what);
	std::abort();
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string_view text(reinterpret_cast<const char*>(data), size);
	saverhost::OptionFile file;
	try {
		file = saverhost::parseOptionFile(text, "fuzzed.xml");
	} catch (const saverhost::Failure& failure) {
		if (std::strncmp(failure.what(), "fuzzed.xml: line ", 17) != 0)
			fault("a refusal that does not name the file and the line");
		return 0;
	}
	if (file.program.empty())
		fault("a file read without the program's name");
	std::set<std::string> spellings;
	for (const saverhost::AddOnOption& option : file.options) {
		if (option.spelling.empty() || option.entry.empty() || option.spelling[0] == '-')
			fault("an option without a spelling or an entry");
		if (!spellings.insert(option.spelling).second || file.Find(option.spelling) != &option)
			fault("a spelling that is not the option's own");
		if (option.wholeNumber && !option.number)
			fault("a whole number that is no number");
	}
	return 0;
}
