// The settings framing: the payload back whole, an empty one valid, each kind of damage named.
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saverhost {
namespace {

// Turns a string into the bytes of a settings file. The span takes its length from size(), so zero
// bytes inside the payload are framed like the rest.
std::vector<char>
framed(const std::string& payload)
{
	return frameSettings(std::span<const char>(payload.data(), payload.size()));
}

TEST(SettingsFileTest, PayloadComesBackExactlyAfterTheHeader)
{
	// The length 9 is spelled out because the text starts with a zero byte: without it the string
	// would end there and the payload would be empty. The zero, 0xff and 0x7f show that the
	// framing treats no byte value specially.
	const std::string payload("\x00\x01speed\xff\x7f", 9);
	const std::vector<char> file = framed(payload);
	ASSERT_EQ(file.size(), kSettingsHeaderSize + payload.size());

	const UnframedSettings unframed = unframeSettings(file);
	ASSERT_TRUE(unframed.ok) << unframed.problem;
	EXPECT_EQ(std::string(unframed.payload.begin(), unframed.payload.end()), payload);
}

TEST(SettingsFileTest, EmptyPayloadIsAValidFile)
{
	const UnframedSettings unframed = unframeSettings(framed(""));
	EXPECT_TRUE(unframed.ok) << unframed.problem;
	EXPECT_TRUE(unframed.payload.empty());
}

// Each kind of damage is told apart, so that the warning says what happened to the file.
TEST(SettingsFileTest, DamageIsRecognisedAndNamed)
{
	// The payload is 21 bytes long, which the case cut 3 bytes short relies on when it expects "18
	// of 21 bytes".
	const std::vector<char> good = framed("the flattened message");
	struct Case {
		const char* name;
		std::vector<char> file;
		const char* problem;
	};
	// Applies one change to a fresh copy of the good file, so the cases cannot affect each other
	// and each one shows a single kind of damage.
	auto with = [&](auto change) {
		std::vector<char> file = good;
		change(file);
		return file;
	};
	// The fixed offsets follow the header's layout: byte 8 belongs to the version, 15 to the
	// length and 17 to the checksum. If the layout moves, these must move with it, or a case will
	// meet another problem than the one it names.
	const std::vector<Case> cases = {
		{"empty file", {}, "not a saverhost settings file"},
		{"foreign file",
			std::vector<char>{'<', '?', 'x', 'm', 'l', ' ', 'v', 'e', 'r', 's', 'i', 'o', 'n', '=',
				'"', '1', '"', '?', '>', '\n', '<', 'a', '/', '>'},
			"not a saverhost settings file"},
		{"cut inside the header", std::vector<char>(good.begin(), good.begin() + 12),
			"truncated: the file ends inside its header"},
		{"cut inside the payload", std::vector<char>(good.begin(), good.end() - 3),
			"truncated: 18 of 21 bytes"},
		{"a byte of the payload flipped", with([](auto& f) { f[kSettingsHeaderSize + 4] ^= 0x20; }),
			"checksum does not match"},
		{"the checksum flipped", with([](auto& f) { f[17] ^= 0x01; }), "checksum does not match"},
		{"stray bytes after the payload", with([](auto& f) { f.push_back('!'); }), "1 stray bytes"},
		{"a later format version", with([](auto& f) { f[8] = 2; }), "format version 2"},
		{"an impossible length", with([](auto& f) { f[15] = '\x7f'; }), "impossible length"},
	};
	for (const Case& c : cases) {
		const UnframedSettings unframed = unframeSettings(c.file);
		EXPECT_FALSE(unframed.ok) << c.name;
		EXPECT_NE(unframed.problem.find(c.problem), std::string::npos)
			<< c.name << ": " << unframed.problem;
	}
}

} // namespace
} // namespace saverhost
