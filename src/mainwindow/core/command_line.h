#pragma once

#include <QStringList>
#include <optional>

// The language word of the command line: the first argument compared exactly
// (case matters) with "ENGLISH", "DEUTSCH", "FRENCH" and "CESKY". Any other
// word, or none, leaves the language the settings gave.
std::optional<int> LanguageFromArguments(const QStringList &argsWithoutProgram);
