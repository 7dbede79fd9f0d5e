// BFile and BNode: opening, reading and writing, and attributes as user extended attributes.
#include <File.h>
#include <Node.h>
#include <TypeConstants.h>

#include "StorageFixture.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

class FileTest : public StorageTest {};

TEST_F(FileTest, SetToSaysWhyAFileCannotBeOpened)
{
	std::string plain = file("plain");
	BFile opened;
	EXPECT_EQ(opened.InitCheck(), B_NO_INIT);
	EXPECT_EQ(opened.SetTo(plain.c_str(), B_READ_ONLY), B_OK);
	EXPECT_TRUE(opened.IsReadable());
	EXPECT_FALSE(opened.IsWritable());

	BFile file;
	EXPECT_EQ(file.SetTo((fFolder + "/missing").c_str(), B_READ_ONLY), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(file.InitCheck(), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(file.SetTo(fFolder.c_str(), B_READ_ONLY), B_IS_A_DIRECTORY);
	EXPECT_EQ(file.SetTo((plain + "/under").c_str(), B_READ_ONLY), B_NOT_A_DIRECTORY);
	EXPECT_EQ(
		file.SetTo(plain.c_str(), B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS), B_FILE_EXISTS);
	char byte;
	EXPECT_EQ(file.Read(&byte, 1), B_NO_INIT);
}

// Root reads any file, so the check runs in a child that has given up root for "nobody" (an
// ordinary user keeps its own identity). The child's exit status carries the outcome: 0 denied
// as expected, 1 opened or another error, 2 the identity could not be changed, 3 the folder was
// out of reach, so that a denial could not be told apart from the file's own mode.
TEST_F(FileTest, UnreadableFileIsPermissionDenied)
{
	std::string locked = file("locked");
	std::string readable = file("readable");
	ASSERT_EQ(chmod(locked.c_str(), 0), 0);
	ASSERT_EQ(chmod(readable.c_str(), 0644), 0);
	ASSERT_EQ(chmod(fFolder.c_str(), 0755), 0);
	const struct passwd* nobody = getpwnam("nobody");
	uid_t uid = nobody != NULL ? nobody->pw_uid : 65534;
	gid_t gid = nobody != NULL ? nobody->pw_gid : 65534;

	pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		if (geteuid() == 0 && (setgroups(0, NULL) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
			_exit(2);
		BFile reachable;
		if (reachable.SetTo(readable.c_str(), B_READ_ONLY) != B_OK)
			_exit(3);
		BFile opened;
		_exit(opened.SetTo(locked.c_str(), B_READ_ONLY) == B_PERMISSION_DENIED ? 0 : 1);
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FileTest, ReadsWritesAndSizes)
{
	std::string path = fFolder + "/new";
	BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	EXPECT_EQ(file.Write("tunnel", 6), 6);
	off_t size = 0;
	ASSERT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 6);
	char buffer[8] = {};
	EXPECT_EQ(file.ReadAt(2, buffer, sizeof(buffer)), 4);
	EXPECT_STREQ(buffer, "nnel");
	EXPECT_EQ(file.Read(buffer, 1), 0);
	EXPECT_EQ(file.ReadAt(-1, buffer, 1), B_BAD_VALUE);

	// Positioned writes leave the position alone; Seek and the plain reads move it.
	EXPECT_EQ(file.WriteAt(0, "T", 1), 1);
	EXPECT_EQ(file.Position(), 6);
	EXPECT_EQ(file.Seek(1, SEEK_SET), 1);
	EXPECT_EQ(file.Read(buffer, 2), 2);
	EXPECT_EQ(file.Position(), 3);
	EXPECT_EQ(file.Seek(-2, SEEK_END), 4);
	EXPECT_EQ(file.Seek(0, 7), B_BAD_VALUE);
	ASSERT_EQ(file.SetSize(3), B_OK);
	char all[8] = {};
	EXPECT_EQ(file.ReadAt(0, all, sizeof(all)), 3);
	EXPECT_STREQ(all, "Tun");
}

TEST_F(FileTest, AttributesKeepTheirTypeBesideTheData)
{
	std::string path = file("attributed");
	BNode node(path.c_str());
	ASSERT_EQ(node.InitCheck(), B_OK);
	EXPECT_EQ(node.WriteAttr("speed", B_INT32_TYPE, 0, "\x05\x00\x00\x00", 4), 4);

	// Stored as user.speed: the type code little-endian, then the data.
	unsigned char raw[16];
	ASSERT_EQ(getxattr(path.c_str(), "user.speed", raw, sizeof(raw)), 8);
	const unsigned char expected[8] = {'G', 'N', 'O', 'L', 5, 0, 0, 0};
	EXPECT_EQ(memcmp(raw, expected, 8), 0);

	int32 value = 0;
	EXPECT_EQ(node.ReadAttr("speed", B_INT32_TYPE, 0, &value, sizeof(value)), 4);
	EXPECT_EQ(value, 5);
	EXPECT_EQ(node.ReadAttr("speed", B_STRING_TYPE, 0, &value, sizeof(value)), B_BAD_TYPE);
	EXPECT_EQ(node.ReadAttr("speed", B_ANY_TYPE, 1, &value, sizeof(value)), 3);
	EXPECT_EQ(node.ReadAttr("missing", B_INT32_TYPE, 0, &value, sizeof(value)), B_ENTRY_NOT_FOUND);

	// At an offset, a write keeps what is before it; at 0 it replaces everything.
	EXPECT_EQ(node.WriteAttr("text", B_STRING_TYPE, 0, "abcdef", 6), 6);
	EXPECT_EQ(node.WriteAttr("text", B_STRING_TYPE, 4, "XYZ", 3), 3);
	char text[16] = {};
	EXPECT_EQ(node.ReadAttr("text", B_STRING_TYPE, 0, text, sizeof(text)), 7);
	EXPECT_STREQ(text, "abcdXYZ");
	EXPECT_EQ(node.WriteAttr("text", B_STRING_TYPE, 0, "q", 1), 1);
	EXPECT_EQ(node.ReadAttr("text", B_STRING_TYPE, 0, text, sizeof(text)), 1);

	EXPECT_EQ(node.RemoveAttr("text"), B_OK);
	EXPECT_EQ(node.RemoveAttr("text"), B_ENTRY_NOT_FOUND);
	BNode unset;
	EXPECT_EQ(unset.ReadAttr("speed", B_INT32_TYPE, 0, &value, 4), B_NO_INIT);
}

} // namespace
