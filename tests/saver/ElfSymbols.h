// The dynamic symbols and needed libraries of an ELF file, read from the file itself.
#ifndef KIV_TESTS_ELF_SYMBOLS_H
#define KIV_TESTS_ELF_SYMBOLS_H

#include <map>
#include <string>
#include <vector>

struct ElfDynamic {
	// Defined global and weak symbols, by name, with their type (STT_FUNC, STT_OBJECT, ...).
	std::map<std::string, int> exported;
	std::vector<std::string> needed;
	std::string soname;
};

// Throws std::runtime_error for a file that is not a readable ELF shared object.
ElfDynamic readElfDynamic(const std::string& path);

#endif
