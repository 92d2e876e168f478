// Scores.h -- the progress file: the best star rating of each level.
#pragma once

#include <iosfwd>
#include <string>

// The game's progress file in the build tree, relative to the working directory.
extern const char* const kScoresPath;

// Where LoadScores and SaveScores read and write: kScoresPath until set (an installed game keeps its
// progress in the player's data folder). An empty path puts kScoresPath back.
void ScoresSetPath(const std::string& path);
const std::string& ScoresPath();

// Reads "Resources/Scores.txt" into gLevelStars. A missing file changes
// nothing; on the first value that cannot be read, that level and all later
// ones keep what they held.
void LoadScores();

// Writes gLevelStars to "Resources/Scores.txt" through a temporary file that
// is flushed to disk and renamed over it, so a failed or interrupted save
// leaves the previous file as it was. Failures are silent.
void SaveScores();

// Raises gLevelStars of a level 1..6 to stars; never lowers it, and ignores other levels.
void RaiseLevelStars(int level, int stars);

// The same rules on any stream or path (tests, fuzzing).
void LoadScoresFromStream(std::istream& in);
void LoadScoresFromPath(const char* path);

// Returns false, with `path` untouched, when the file could not be replaced.
bool SaveScoresToPath(const char* path);
