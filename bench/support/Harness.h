// What every benchmark program shares: its arguments, its working folder, the failures it counts
// and the figure lines it prints ("name: ours=… ms baseline=… ms ratio=…").
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QTemporaryDir;
struct sqlite3;

namespace dlv::bench {

// The program's name, at the head of what it says on stderr.
void setName(const char* program);

// A failed check: said on stderr and counted.
void fail(const char* what, const QString& detail = {});
// A failure the program has said in its own words: counted.
void countFailure();
// The program's exit status: 1 after a failure, else 0.
int exitStatus();

double msSince(const QElapsedTimer& t);
// The best of `runs` timings of `work`.
double best(int runs, const std::function<void()>& work);
// One figure's line on stdout; on stderr a note when ours takes more than `goal` times the
// baseline.
void figure(const char* name, double ours, double baseline, double goal);

struct IntArgument {
    const char* name; // "--tasks"
    int* value;
};
struct TextArgument {
    const char* name;
    QString* value;
};
// Scans the command line a word at a time: a word that names an argument takes the next word as
// its value; other words are passed over.
void readWords(int argc, char** argv, std::initializer_list<IntArgument> ints,
               std::initializer_list<TextArgument> texts);
// Reads the command line (without the program) as name and value pairs; a pair of an unknown
// name is passed over.
void readPairs(const QStringList& arguments, std::initializer_list<IntArgument> ints,
               std::initializer_list<TextArgument> texts);

// A plain connection to the record file `file` with the record layer's settings; none, said
// as a failure, when it does not open.
sqlite3* openPlain(const QString& file, bool write);

// The windows run without a display unless QT_QPA_PLATFORM asks for one.
void offscreenUnlessAsked();
// Makes `dir` (when blank, the temporary folder `temp`) the working folder; false, said on
// stderr, when it cannot be.
bool enterFolder(QString& dir, const QTemporaryDir& temp);

} // namespace dlv::bench
