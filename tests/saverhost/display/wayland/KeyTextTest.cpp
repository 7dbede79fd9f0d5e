// What keys type through a key map such as a compositor hands over: text, shifted text, the
// kits' codes of function keys, nothing for a modifier, and nothing without a usable map.
#include "display/wayland/KeyText.h"

#include <InterfaceDefs.h>

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

using saverhost::KeyText;

namespace {

// The US layout as text, and the mask of its Shift modifier.
struct UsKeymap {
	std::string text;
	uint32_t shift = 0;
};

UsKeymap
usKeymap()
{
	std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
		xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref);
	const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
	std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
		xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS),
		xkb_keymap_unref);
	if (keymap == nullptr)
		throw std::runtime_error("no US key map (xkb-data)");
	std::unique_ptr<char, decltype(&free)> text(
		xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), free);
	return {text.get(), 1u << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT)};
}

} // namespace

TEST(KeyText, KeysTypeWhatTheKeyMapSaysWithTheModifiersHeld)
{
	const UsKeymap us = usKeymap();
	KeyText keys;
	ASSERT_TRUE(keys.SetKeymap(us.text));
	struct Case {
		uint32_t key;
		bool shifted;
		std::string bytes;
	};
	const Case cases[] = {
		{KEY_A, false, "a"},
		{KEY_A, true, "A"},
		{KEY_2, true, "@"},
		{KEY_SPACE, false, " "},
		{KEY_LEFT, false, std::string(1, char(B_LEFT_ARROW))},
		{KEY_PAGEDOWN, false, std::string(1, char(B_PAGE_DOWN))},
		{KEY_ENTER, false, std::string(1, char(B_ENTER))},
		{KEY_KPENTER, false, std::string(1, char(B_ENTER))},
		{KEY_BACKSPACE, false, std::string(1, char(B_BACKSPACE))},
		{KEY_LEFTSHIFT, false, ""},
	};
	for (const Case& c : cases) {
		keys.SetModifiers(c.shifted ? us.shift : 0, 0, 0, 0);
		EXPECT_EQ(keys.BytesOf(c.key), c.bytes) << "key " << c.key << (c.shifted ? " shifted" : "");
	}
}

TEST(KeyText, WithoutAUsableKeyMapKeysTypeNothing)
{
	KeyText keys;
	EXPECT_EQ(keys.BytesOf(KEY_A), "");
	ASSERT_TRUE(keys.SetKeymap(usKeymap().text));
	// A damaged map replaces the good one with none.
	EXPECT_FALSE(keys.SetKeymap("xkb_keymap { this is not a key map"));
	EXPECT_EQ(keys.BytesOf(KEY_A), "");
	EXPECT_FALSE(keys.SetKeymap(""));
}
