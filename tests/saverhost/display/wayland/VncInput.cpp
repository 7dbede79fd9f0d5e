// A minimal RFB 3.8 client: the handshake, then pointer and key events sent to wayvnc.
#include "VncInput.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Starts wayvnc on a sway, connects to it over a Unix socket and completes the RFB handshake in
// the constructor, so input can be sent as soon as the object exists. From then on data flows one
// way, as small binary events written to the socket. The last pointer position is kept because
// each pointer event carries the coordinates along with the buttons.
constexpr uint8_t kKeyEvent = 4;
constexpr uint8_t kPointerEvent = 5;
constexpr uint8_t kNoSecurity = 1;
constexpr auto kCursorRest = 100ms;

// Writes the lowest size bytes, highest first: 0x0102 with size 2 uses shifts 8 and 0 and appends
// 1, then 2.
void
putBigEndian(std::vector<uint8_t>& bytes, uint32_t value, int size)
{
	for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
		bytes.push_back(uint8_t(value >> shift));
}

} // namespace

VncInput::VncInput(const SwayServer& sway)
{
	sway.Message({"seat", "*", "hide_cursor", std::to_string(kCursorRest.count())});
	const std::filesystem::path socketPath = sway.Folder() / "vnc.socket";
	ChildProcess::Options options;
	options.environment = sway.Environment();
	options.environment.push_back("XDG_CONFIG_HOME=" + (sway.Folder() / "vnc-config").string());
	options.unset = {"DISPLAY"};
	options.output = sway.Folder() / "wayvnc.log";
	fServer = std::make_unique<ChildProcess>(
		std::vector<std::string>{"wayvnc", "--unix-socket", socketPath.string()}, options);

	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	// The equal case is refused too, since the terminating zero needs a byte; the strcpy below
	// depends on this check.
	if (socketPath.string().size() >= sizeof address.sun_path)
		throw std::runtime_error("the VNC socket's path is too long: " + socketPath.string());
	std::strcpy(address.sun_path, socketPath.c_str());
	const auto deadline = std::chrono::steady_clock::now() + 10s;
	for (;;) {
		// Each attempt gets a new socket, because one whose connect failed cannot portably be used
		// again.
		fSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		if (connect(fSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
			break;
		close(fSocket);
		fSocket = -1;
		if (!fServer->Running() || std::chrono::steady_clock::now() > deadline)
			throw std::runtime_error(
				"wayvnc did not start: " + textOf(sway.Folder() / "wayvnc.log"));
		std::this_thread::sleep_for(20ms);
	}

	// The protocol's handshake (RFB 3.8): version, no security, a shared session; what the
	// server then says of its screen is read and left aside.
	uint8_t version[12];
	Receive(version, sizeof version);
	Send(reinterpret_cast<const uint8_t*>("RFB 003.008\n"), 12);
	uint8_t count = 0;
	Receive(&count, 1);
	std::vector<uint8_t> types(count);
	Receive(types.data(), types.size());
	if (std::find(types.begin(), types.end(), kNoSecurity) == types.end())
		throw std::runtime_error("wayvnc asks for a password");
	Send(&kNoSecurity, 1);
	uint8_t result[4];
	Receive(result, sizeof result);
	if (result[0] != 0 || result[1] != 0 || result[2] != 0 || result[3] != 0)
		throw std::runtime_error("wayvnc refused the connection");
	const uint8_t shared = 1;
	Send(&shared, 1);
	uint8_t init[24];
	Receive(init, sizeof init);
	// The last four of the 24 bytes give the name's length, so 0, 0, 0, 7 means seven more bytes
	// to read.
	std::vector<uint8_t> name(
		size_t(init[20]) << 24 | size_t(init[21]) << 16 | size_t(init[22]) << 8 | init[23]);
	Receive(name.data(), name.size());
}

// The connection closes before the wayvnc process object is destroyed, as members go after this
// body.
VncInput::~VncInput()
{
	if (fSocket >= 0)
		close(fSocket);
}

// Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a broken connection into
// an exception instead of a SIGPIPE that would end the test program.
void
VncInput::Send(const uint8_t* bytes, size_t count)
{
	while (count > 0) {
		const ssize_t sent = send(fSocket, bytes, count, MSG_NOSIGNAL);
		if (sent <= 0)
			throw std::runtime_error("wayvnc's connection broke");
		bytes += sent;
		count -= size_t(sent);
	}
}

void
VncInput::Receive(uint8_t* bytes, size_t count)
{
	while (count > 0) {
		const ssize_t got = recv(fSocket, bytes, count, 0);
		// Zero means that the other side closed the connection, so a short message is never taken
		// for a whole one.
		if (got <= 0)
			throw std::runtime_error("wayvnc's connection broke");
		bytes += got;
		count -= size_t(got);
	}
}

void
VncInput::Pointer(uint8_t buttons)
{
	std::vector<uint8_t> message = {kPointerEvent, buttons};
	putBigEndian(message, uint32_t(fX), 2);
	putBigEndian(message, uint32_t(fY), 2);
	Send(message.data(), message.size());
}

void
VncInput::MovePointer(int x, int y)
{
	fX = x;
	fY = y;
	Pointer(0);
}

void
VncInput::LetPointerRest()
{
	std::this_thread::sleep_for(kCursorRest * 3);
}

// Both events use the position of the last MovePointer, or 0,0 if there was none. Bit 0 of the
// mask is the primary button.
void
VncInput::Click()
{
	Pointer(1);
	Pointer(0);
}

// Sends two messages of eight bytes, press then release; the two zeros after the down flag are
// padding that the protocol requires.
void
VncInput::TypeKey(uint32_t keysym)
{
	for (const uint8_t down : {1, 0}) {
		std::vector<uint8_t> message = {kKeyEvent, down, 0, 0};
		putBigEndian(message, keysym, 4);
		Send(message.data(), message.size());
	}
}
