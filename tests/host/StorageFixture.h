// Files in a fresh folder of their own, removed afterwards.
#ifndef KIV_TESTS_STORAGE_FIXTURE_H
#define KIV_TESTS_STORAGE_FIXTURE_H

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

// mkdtemp fills in the XXXXXX of the template in place, so the path is copied to fFolder only once
// that has succeeded; file() then writes below the folder and returns the full path, and TearDown
// deletes the whole tree.
class StorageTest : public testing::Test {
protected:
	void SetUp() override
	{
		std::string folder = testing::TempDir() + "kits-storage-XXXXXX";
		ASSERT_NE(mkdtemp(folder.data()), nullptr);
		fFolder = folder;
	}
	void TearDown() override { std::filesystem::remove_all(fFolder); }

	std::string file(const std::string& name, const std::string& contents = "contents")
	{
		std::string path = fFolder + "/" + name;
		std::ofstream(path, std::ios::binary) << contents;
		return path;
	}

	std::string fFolder;
};

#endif // KIV_TESTS_STORAGE_FIXTURE_H
