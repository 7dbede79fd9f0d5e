// Icon sources: a Tracker icon written as a text picture, so that it is reviewed as source.
//
//   # comments and blank lines, anywhere before "picture"
//   legend
//   . transparent
//   k #101820
//   picture
//   ................................   32 rows of 32 characters, each one from the legend
//
// Each legend line gives a character and what it stands for: "transparent" or a colour
// #rrggbb. Colours become the nearest entry of the 8-bit palette; the mini icon (16 x 16) is
// the large one halved, each 2 x 2 block its opaque pixels' mean, transparent when three or
// four of them are.
#ifndef KIV_ICON_SOURCE_H
#define KIV_ICON_SOURCE_H

#include <SupportDefs.h>

#include <string>
#include <vector>

namespace iconsource {

const int32 kLargeSide = 32;
const int32 kMiniSide = 16;

struct Icon {
	std::vector<uint8> large; // 32 x 32 B_CMAP8, rows top down
	std::vector<uint8> mini;  // 16 x 16 B_CMAP8
};

// False, with the line and the fault in error, for text that is not an icon source.
bool parse(const std::string& text, Icon* icon, std::string* error);

// Attaches both icons to the file, as its icon attributes and as resources inside it.
// attributesWritten tells whether the file system took the attributes; without them the
// resources alone carry the icon.
status_t attach(const char* path, const Icon& icon, bool* attributesWritten);

} // namespace iconsource

#endif // KIV_ICON_SOURCE_H
