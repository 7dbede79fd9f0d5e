// The host's settings reader on any bytes: each input is read twice through SettingsStore::Load,
// once as the whole settings file and once with its payload framed afresh, so that mutations
// that break the checksum still reach the message reader. Either way the result is a message
// that flattens back to exactly the stored bytes, or an empty state with a warning.
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"

#include <Message.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzScratch.h"

namespace {

using fuzzscratch::fault;
using fuzzscratch::gFolder;

const char* const kAddOnName = "fuzzed";

void
writeFile(const std::filesystem::path& path, const char* bytes, size_t size)
{
	FILE* file = std::fopen(path.c_str(), "wb");
	if (file == nullptr || std::fwrite(bytes, 1, size, file) != size || std::fclose(file) != 0)
		fault("cannot write the input file");
}

// Reads every value the message says it has, so that a field whose count or sizes disagree
// with its items shows up under the sanitizers.
void
readEverything(const BMessage& message)
{
	const char* name;
	type_code type;
	int32 count;
	for (int32 index = 0; message.GetInfo(B_ANY_TYPE, index, &name, &type, &count) == B_OK;
		 index++) {
		if (count < 1)
			fault("a field without values");
		for (int32 item = 0; item < count; item++) {
			const void* data;
			ssize_t size;
			if (message.FindData(name, type, item, &data, &size) != B_OK || size < 0)
				fault("a value that GetInfo counts cannot be found");
			volatile uint8 sink = 0;
			for (ssize_t i = 0; i < size; i++)
				sink = sink ^ static_cast<const uint8*>(data)[i];
			if (type == B_MESSAGE_TYPE) {
				BMessage nested;
				if (message.FindMessage(name, item, &nested) != B_OK)
					fault("an accepted message holds a message that cannot be read");
				readEverything(nested);
			}
		}
	}
	int32 speed;
	message.FindInt32("speed", &speed);
}

// Loads the file as the host does and holds the result against the payload it was made from.
void
loadAndCheck(const char* file, size_t fileSize, const char* payload, size_t payloadSize)
{
	writeFile(gFolder / (std::string(kAddOnName) + ".settings"), file, fileSize);
	saverhost::SettingsStore store(gFolder, kAddOnName);
	BMessage state;
	try {
		state = store.Load();
	} catch (...) {
		fault("Load threw on a readable file");
	}

	if (!store.Warning().empty()) {
		if (!state.IsEmpty())
			fault("a refused file left fields behind");
		return;
	}
	// The flattened form has one spelling per message, so what was accepted is what it stores.
	const ssize_t size = state.FlattenedSize();
	if (size < 0 || size_t(size) != payloadSize)
		fault("the accepted message flattens to another size");
	std::vector<char> again(payloadSize);
	if (state.Flatten(again.data(), size) != B_OK
		|| std::memcmp(again.data(), payload, payloadSize) != 0)
		fault("the accepted message flattens to other bytes");
	readEverything(state);
}

} // namespace

extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
	fuzzscratch::makeFolder("settings_fuzzer");
	return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const char* bytes = reinterpret_cast<const char*>(data);
	const bool hasHeader
		= size >= saverhost::kSettingsHeaderSize && std::memcmp(bytes, "SVRHOST\x1a", 8) == 0;

	// The file as it is. When it is accepted, its payload is what follows the header.
	if (hasHeader) {
		loadAndCheck(bytes, size, bytes + saverhost::kSettingsHeaderSize,
			size - saverhost::kSettingsHeaderSize);
	} else {
		loadAndCheck(bytes, size, bytes, 0);
	}

	// The payload with a header that fits it.
	const size_t skip = hasHeader ? saverhost::kSettingsHeaderSize : 0;
	const std::span<const char> payload(bytes + skip, size - skip);
	const std::vector<char> framed = saverhost::frameSettings(payload);
	loadAndCheck(framed.data(), framed.size(), payload.data(), payload.size());
	return 0;
}
