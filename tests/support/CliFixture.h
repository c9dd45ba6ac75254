#pragma once

#include <QString>
#include <QStringList>

class TestInstallation;

// The installation most command-line tests start from.
namespace CliFixture {

// The prefecture (EMPRESA 1, court code 1) and the council (EMPRESA 2, court code 20), both
// reporting monthly, the client's row and both parameter files seeded; the database closed.
void seedPrefectureAndCouncil(TestInstallation& inst);

struct Outcome {
    int status = 0;
    QString out;
    QString err;
};

// The command line run in-process with the installation's settings file named first.
Outcome run(const TestInstallation& inst, const QStringList& args);

}  // namespace CliFixture
