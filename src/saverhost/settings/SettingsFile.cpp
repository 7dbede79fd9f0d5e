// The header written and checked field by field, little-endian, with zlib's CRC-32.
#include "settings/SettingsFile.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace saverhost {

namespace {

// frameSettings puts a fixed header before a payload, and unframeSettings checks that header and
// hands back a view of the payload. Both use the same byte helpers, so the layout does not depend
// on the machine's byte order. A bad file is not thrown about but returned with ok false and a
// text in problem.
constexpr std::array<char, 8> kMagic = {'S', 'V', 'R', 'H', 'O', 'S', 'T', '\x1a'};

void
putUint32(std::vector<char>& out, uint32_t value)
{
	for (int shift = 0; shift < 32; shift += 8)
		out.push_back(char((value >> shift) & 0xff));
}

uint32_t
getUint32(std::span<const char> bytes, size_t offset)
{
	uint32_t value = 0;
	// Runs from the highest byte down; without the uint8_t cast a signed char such as 0xff would
	// set the upper bits too. The caller makes sure that four bytes lie at offset.
	for (int i = 3; i >= 0; i--)
		value = (value << 8) | uint8_t(bytes[offset + size_t(i)]);
	return value;
}

uint32_t
crcOf(std::span<const char> bytes)
{
	uLong crc = crc32(0L, Z_NULL, 0);
	// zlib takes a uInt length; a settings payload is far below that, but stay exact anyway.
	size_t done = 0;
	while (done < bytes.size()) {
		const size_t chunk = std::min<size_t>(bytes.size() - done, 1u << 30);
		crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + done), uInt(chunk));
		done += chunk;
	}
	return uint32_t(crc);
}

UnframedSettings
problem(std::string text)
{
	UnframedSettings result;
	result.problem = std::move(text);
	return result;
}

} // namespace

std::vector<char>
frameSettings(std::span<const char> payload)
{
	std::vector<char> out(kMagic.begin(), kMagic.end());
	out.reserve(kSettingsHeaderSize + payload.size());
	putUint32(out, kSettingsVersion);
	// The size is not checked here: SettingsStore::Save refuses a payload over kSettingsMaxPayload
	// first.
	putUint32(out, uint32_t(payload.size()));
	putUint32(out, crcOf(payload));
	out.insert(out.end(), payload.begin(), payload.end());
	return out;
}

UnframedSettings
unframeSettings(std::span<const char> file)
{
	if (file.size() < kMagic.size() || std::memcmp(file.data(), kMagic.data(), kMagic.size()) != 0)
		return problem("not a saverhost settings file");
	// Past this check the fixed offsets 8, 12 and 16 can be read, and the subtraction for present
	// cannot wrap.
	if (file.size() < kSettingsHeaderSize)
		return problem("truncated: the file ends inside its header");
	const uint32_t version = getUint32(file, 8);
	if (version != kSettingsVersion)
		return problem("written in format version " + std::to_string(version)
			+ ", this saverhost reads version " + std::to_string(kSettingsVersion));
	const uint32_t length = getUint32(file, 12);
	const size_t present = file.size() - kSettingsHeaderSize;
	// Comes before the comparison with present, so that an absurd length is called damage, not
	// truncation. A 100-byte file has 80 present; a length of 90 is then truncated, 70 leaves 10
	// stray bytes.
	if (length > kSettingsMaxPayload)
		return problem("damaged: the header gives an impossible length of " + std::to_string(length)
			+ " bytes");
	if (present < length)
		return problem("truncated: " + std::to_string(present) + " of " + std::to_string(length)
			+ " bytes of settings are there");
	if (present > length)
		return problem(
			"damaged: " + std::to_string(present - length) + " stray bytes follow the settings");
	UnframedSettings result;
	result.payload = file.subspan(kSettingsHeaderSize, length);
	if (crcOf(result.payload) != getUint32(file, 16))
		return problem("damaged: the checksum does not match the contents");
	result.ok = true;
	return result;
}

} // namespace saverhost
