// The framing of a settings file: magic, version, length and CRC-32 around a flattened state.
#ifndef SAVERHOST_SETTINGS_FILE_H
#define SAVERHOST_SETTINGS_FILE_H

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace saverhost {

// The framing of a settings file around an add-on's flattened state message:
//   8 bytes  magic "SVRHOST" and 0x1a
//   4 bytes  format version, little-endian (kSettingsVersion)
//   4 bytes  payload length, little-endian
//   4 bytes  CRC-32 of the payload, little-endian
//   payload  the bytes of BMessage::Flatten
inline constexpr uint32_t kSettingsVersion = 1;
inline constexpr size_t kSettingsHeaderSize = 20;
// A state message is a few bytes; anything near this is not one of ours.
inline constexpr size_t kSettingsMaxPayload = 16u << 20;

std::vector<char> frameSettings(std::span<const char> payload);

struct UnframedSettings {
	bool ok = false;
	std::string problem; // when not ok: what is wrong with the file, for a person
	std::span<const char> payload;
};

// Checks magic, version, length and checksum; the payload points into file.
UnframedSettings unframeSettings(std::span<const char> file);

} // namespace saverhost

#endif
