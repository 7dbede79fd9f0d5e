// ELF files of either class read by hand: section headers, the dynamic symbol table, DT_NEEDED.
#include "ElfSymbols.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Copies the bytes out instead of casting a pointer, because an offset taken from the file need
// not be aligned for T.
template <typename T>
T
readAt(const std::vector<char>& file, size_t offset)
{
	// Subtracting only after the first test keeps the unsigned difference from wrapping. With a
	// 100-byte file and a 64-byte T, offset 36 passes and 37 throws.
	if (offset > file.size() || file.size() - offset < sizeof(T))
		throw std::runtime_error("ELF structure past the end of the file");
	T value;
	std::memcpy(&value, file.data() + offset, sizeof(T));
	return value;
}

std::string
stringAt(const std::vector<char>& file, size_t tableOffset, size_t tableSize, size_t index)
{
	if (index >= tableSize || tableOffset + tableSize > file.size())
		throw std::runtime_error("ELF string outside its table");
	const char* start = file.data() + tableOffset + index;
	// A string with no terminator ends where its table ends.
	return std::string(start, strnlen(start, tableSize - index));
}

// One body serves both classes: the struct types carry the differing field widths and orders, the
// two functions split st_info.
template <typename Ehdr, typename Shdr, typename Sym, typename Dyn>
ElfDynamic
readClass(const std::vector<char>& file, unsigned char (*symType)(unsigned char),
	unsigned char (*symBind)(unsigned char))
{
	ElfDynamic result;
	Ehdr header = readAt<Ehdr>(file, 0);
	std::vector<Shdr> sections;
	// The stride is the header's e_shentsize, not sizeof(Shdr). A file without section headers
	// gives an empty result.
	for (size_t i = 0; i < header.e_shnum; i++)
		sections.push_back(readAt<Shdr>(file, header.e_shoff + i * header.e_shentsize));

	for (const Shdr& section : sections) {
		// sh_link names the string table that goes with a symbol or dynamic section, so it must be
		// a valid index before use.
		if (section.sh_link >= sections.size())
			continue;
		const Shdr& strings = sections[section.sh_link];
		if (section.sh_type == SHT_DYNSYM) {
			// Entry 0 of a symbol table is reserved and undefined, so reading starts at the second
			// entry.
			for (size_t offset = sizeof(Sym); offset < section.sh_size; offset += sizeof(Sym)) {
				Sym symbol = readAt<Sym>(file, section.sh_offset + offset);
				unsigned char bind = symBind(symbol.st_info);
				// Undefined symbols are imports, and local ones can't be linked against from
				// outside.
				if (symbol.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK))
					continue;
				// If a name occurs twice, the later entry's type stays.
				result.exported[stringAt(file, strings.sh_offset, strings.sh_size, symbol.st_name)]
					= symType(symbol.st_info);
			}
		} else if (section.sh_type == SHT_DYNAMIC) {
			// For these tags d_val is an offset into the linked string table.
			for (size_t offset = 0; offset < section.sh_size; offset += sizeof(Dyn)) {
				Dyn entry = readAt<Dyn>(file, section.sh_offset + offset);
				if (entry.d_tag == DT_NEEDED)
					result.needed.push_back(
						stringAt(file, strings.sh_offset, strings.sh_size, entry.d_un.d_val));
				else if (entry.d_tag == DT_SONAME)
					result.soname
						= stringAt(file, strings.sh_offset, strings.sh_size, entry.d_un.d_val);
			}
		}
	}
	return result;
}

// The ELF macros have no address to pass, hence these wrappers. An st_info of 0x12 splits into
// binding 1, STB_GLOBAL, and type 2, STT_FUNC.
unsigned char
type64(unsigned char info)
{
	return ELF64_ST_TYPE(info);
}
unsigned char
bind64(unsigned char info)
{
	return ELF64_ST_BIND(info);
}
unsigned char
type32(unsigned char info)
{
	return ELF32_ST_TYPE(info);
}
unsigned char
bind32(unsigned char info)
{
	return ELF32_ST_BIND(info);
}

} // namespace

ElfDynamic
readElfDynamic(const std::string& path)
{
	std::ifstream stream(path, std::ios::binary);
	if (!stream)
		throw std::runtime_error("cannot open " + path);
	// Without the extra parentheses this would declare a function.
	std::vector<char> file(
		(std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
	// The size test comes first so that the magic and the class byte lie inside the buffer.
	if (file.size() < EI_NIDENT || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0)
		throw std::runtime_error(path + " is not an ELF file");
	if (file[EI_CLASS] == ELFCLASS64)
		return readClass<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym, Elf64_Dyn>(file, type64, bind64);
	return readClass<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym, Elf32_Dyn>(file, type32, bind32);
}
