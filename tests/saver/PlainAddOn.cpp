// A module with no icon of its own, so that a preview of it has nothing to show.
extern "C" int
kivPlainAddOn()
{
	return 0;
}
