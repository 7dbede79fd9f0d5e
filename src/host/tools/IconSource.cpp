// Reading icon sources and attaching icons to files.
#include "IconSource.h"

#include <Node.h>

#include "Palette.h"
#include "Resources.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <map>
#include <sstream>

namespace iconsource {

namespace {

// Turns a text picture into palette indices and puts the result on a file. parse() goes line by
// line from preamble to legend to picture; legend colours pass through parseColor() and picture
// characters through indexOf(), and halved() derives the small icon once the large one is
// complete. attach() takes an Icon of exactly those sizes and writes the resources first, the
// attributes second.
struct Entry {
	bool transparent;
	uint8 red, green, blue;
};

std::string
trimmed(const std::string& line)
{
	size_t first = line.find_first_not_of(" \t\r");
	if (first == std::string::npos)
		return std::string();
	size_t last = line.find_last_not_of(" \t\r");
	return line.substr(first, last - first + 1);
}

bool
parseColor(const std::string& text, Entry* entry)
{
	if (text == "transparent") {
		*entry = Entry{true, 0, 0, 0};
		return true;
	}
	if (text.size() != 7 || text[0] != '#')
		return false;
	unsigned value = 0;
	for (size_t i = 1; i < 7; i++) {
		char c = text[i];
		unsigned digit;
		if (c >= '0' && c <= '9')
			digit = unsigned(c - '0');
		else if (c >= 'a' && c <= 'f')
			digit = unsigned(c - 'a' + 10);
		else if (c >= 'A' && c <= 'F')
			digit = unsigned(c - 'A' + 10);
		else
			return false;
		// Each digit moves the earlier ones up four bits: #101820 ends as 0x101820, cut below into
		// 16, 24 and 32.
		value = value << 4 | digit;
	}
	*entry = Entry{false, uint8(value >> 16), uint8(value >> 8), uint8(value)};
	return true;
}

uint8
indexOf(const Entry& entry)
{
	if (entry.transparent)
		return B_TRANSPARENT_MAGIC_CMAP8;
	return host::nearestPaletteIndex(entry.red, entry.green, entry.blue);
}

std::vector<uint8>
halved(const std::vector<uint8>& large)
{
	std::vector<uint8> mini(size_t(kMiniSide * kMiniSide));
	for (int32 y = 0; y < kMiniSide; y++) {
		for (int32 x = 0; x < kMiniSide; x++) {
			int32 red = 0, green = 0, blue = 0, opaque = 0;
			for (int32 dy = 0; dy < 2; dy++) {
				for (int32 dx = 0; dx < 2; dx++) {
					// For x = 3 and y = 1 the block's first pixel is at 2 * 32 + 6 = 70.
					uint8 index = large[size_t((2 * y + dy) * kLargeSide + 2 * x + dx)];
					if (index == B_TRANSPARENT_MAGIC_CMAP8)
						continue;
					rgb_color color = host::paletteColor(index);
					red += color.red;
					green += color.green;
					blue += color.blue;
					opaque++;
				}
			}
			// Two opaque pixels are enough: reds of 100 and 200 give 300 / 2 = 150. The test also
			// keeps the divisor from being zero.
			mini[size_t(y * kMiniSide + x)] = opaque < 2
				? uint8(B_TRANSPARENT_MAGIC_CMAP8)
				: host::nearestPaletteIndex(
					uint8(red / opaque), uint8(green / opaque), uint8(blue / opaque));
		}
	}
	return mini;
}

// Type and name identify a resource, as in findResource(). A match is replaced in place, so
// attaching an icon again adds no second copy.
void
replaceResource(std::vector<host::Resource>& resources, host::Resource resource)
{
	for (host::Resource& existing : resources) {
		if (existing.type == resource.type && existing.name == resource.name) {
			existing = std::move(resource);
			return;
		}
	}
	resources.push_back(std::move(resource));
}

} // namespace

bool
parse(const std::string& text, Icon* icon, std::string* error)
{
	enum { kPreamble, kLegend, kPicture } section = kPreamble;
	std::map<char, Entry> legend;
	std::vector<uint8> pixels;
	int32 rows = 0;
	std::istringstream lines(text);
	std::string line;
	int lineNumber = 0;
	auto fail = [&](const std::string& what) {
		*error = "line " + std::to_string(lineNumber) + ": " + what;
		return false;
	};

	while (std::getline(lines, line)) {
		lineNumber++;
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		if (section == kPicture) {
			// After the last row only blank lines may follow.
			if (rows == kLargeSide) {
				if (!trimmed(line).empty())
					return fail("more than 32 rows");
				continue;
			}
			// Picture rows are not trimmed, so trailing blanks count toward the 32.
			if (int32(line.size()) != kLargeSide)
				return fail("a row has 32 characters, this one " + std::to_string(line.size()));
			for (char c : line) {
				auto entry = legend.find(c);
				if (entry == legend.end())
					return fail(std::string("'") + c + "' is not in the legend");
				pixels.push_back(indexOf(entry->second));
			}
			rows++;
			continue;
		}
		std::string content = trimmed(line);
		// This holds inside the legend too, so '#' cannot be a legend character, nor can a blank,
		// which trimming removes.
		if (content.empty() || content[0] == '#')
			continue;
		if (content == "legend") {
			section = kLegend;
			continue;
		}
		if (content == "picture") {
			if (legend.empty())
				return fail("the picture comes before any legend");
			section = kPicture;
			continue;
		}
		if (section != kLegend)
			return fail("expected \"legend\"");
		Entry entry;
		if (content.size() < 3 || (content[1] != ' ' && content[1] != '\t')
			|| !parseColor(trimmed(content.substr(2)), &entry))
			return fail("a legend line is a character, then \"transparent\" or #rrggbb");
		// emplace() keeps the first entry and returns false for a repeated character.
		if (!legend.emplace(content[0], entry).second)
			return fail(std::string("'") + content[0] + "' is in the legend twice");
	}
	if (section != kPicture || rows != kLargeSide) {
		lineNumber++;
		return fail("the picture has " + std::to_string(rows) + " rows, not 32");
	}
	// The caller's icon is touched only once the whole text has been accepted.
	icon->large = pixels;
	icon->mini = halved(pixels);
	return true;
}

status_t
attach(const char* path, const Icon& icon, bool* attributesWritten)
{
	*attributesWritten = false;
	if (icon.large.size() != size_t(kLargeSide * kLargeSide)
		|| icon.mini.size() != size_t(kMiniSide * kMiniSide))
		return B_BAD_VALUE;

	int fd = open(path, O_RDWR | O_CLOEXEC);
	if (fd < 0)
		return errno == ENOENT ? status_t(B_ENTRY_NOT_FOUND) : status_t(B_PERMISSION_DENIED);
	std::vector<host::Resource> resources;
	// Other resources in a readable block are carried over; if reading fails, the list starts
	// empty.
	status_t status = host::readResources(fd, &resources);
	if (status != B_OK)
		resources.clear();
	replaceResource(resources,
		host::Resource{
			host::kLargeIconType, host::kIconResourceId, host::kLargeIconName, icon.large});
	replaceResource(resources,
		host::Resource{host::kMiniIconType, host::kIconResourceId, host::kMiniIconName, icon.mini});
	status = host::writeResources(fd, resources);
	close(fd);
	if (status != B_OK)
		return status;

	// The resources are already in the file, and a failure from here on does not undo them.
	BNode node(path);
	if (node.InitCheck() != B_OK)
		return node.InitCheck();
	// Both attributes are tried whatever the first returns, and a failed write shows only in
	// attributesWritten.
	ssize_t large = node.WriteAttr(
		host::kLargeIconName, host::kLargeIconType, 0, icon.large.data(), icon.large.size());
	ssize_t mini = node.WriteAttr(
		host::kMiniIconName, host::kMiniIconType, 0, icon.mini.data(), icon.mini.size());
	*attributesWritten = large >= 0 && mini >= 0;
	return B_OK;
}

} // namespace iconsource
