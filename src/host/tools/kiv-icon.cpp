// kiv-icon SOURCE FILE: gives FILE the Tracker icon drawn in SOURCE, as its icon attributes and
// as resources inside it, so that a copy that loses the attributes keeps the icon.
#include "IconSource.h"

#include <stdio.h>

#include <fstream>
#include <sstream>

int
main(int argc, char** argv)
{
	if (argc != 3) {
		fprintf(stderr, "usage: kiv-icon ICON_SOURCE FILE\n");
		return 2;
	}
	std::ifstream in(argv[1]);
	if (!in) {
		fprintf(stderr, "kiv-icon: cannot read %s\n", argv[1]);
		return 1;
	}
	std::stringstream text;
	text << in.rdbuf();

	iconsource::Icon icon;
	std::string error;
	if (!iconsource::parse(text.str(), &icon, &error)) {
		fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
		return 1;
	}
	bool attributes;
	status_t status = iconsource::attach(argv[2], icon, &attributes);
	if (status != B_OK) {
		fprintf(
			stderr, "kiv-icon: cannot attach the icon to %s (error %d)\n", argv[2], int(status));
		return 1;
	}
	if (!attributes) {
		fprintf(stderr,
			"kiv-icon: %s: no attributes on this file system; the icon is inside "
			"the file only\n",
			argv[2]);
	}
	return 0;
}
