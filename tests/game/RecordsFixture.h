// RecordsFixture.h -- a fresh folder with its own Resources/ and empty records, for the tests of the records.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Records.h"
#include "Scores.h"
#include "UiTestSupport.h"

namespace recordstest {

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The progress file at its default place, so the records sit at Resources/Records.txt.
class FreshRecords : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<uitest::ScratchFolder>(false);
        ScoresSetPath("");
        RecordsForgetProblems();
        gRecords = RecordsData();
        gScoresReadOnly = false;
    }
    void TearDown() override {
        gScoresReadOnly = false;
        ScoresSetPath("");
        RecordsForgetProblems();
        gRecords = RecordsData();
        folder_.reset();
    }
    std::unique_ptr<uitest::ScratchFolder> folder_;
};

}  // namespace recordstest
