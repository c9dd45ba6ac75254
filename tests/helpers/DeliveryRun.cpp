// Runs a generation with its packing, or holds an output folder's lock, and says what it does,
// so that a test can kill it, or race it, at a moment the helper itself reported.
//
// Usage: delivery-run run INI CODAUDESP MONTH FOLDER
//   Says one line per step: "start NAME", "p1 N/M", "done NAME", "packing", "packed", then
//   "end" (or "error MESSAGE"). After a line it waits for a line on its input: a number k lets
//   it go on for k steps and wait again after the k-th (an empty line is 1); once its input is
//   closed it goes on without waiting.
// Usage: delivery-run hold FOLDER
//   Takes the folder's lock and says "locked" (or "busy"), then holds it until its input ends
//   and says "released".

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "app/EntityList.h"
#include "app/Generators.h"
#include "app/ZipPackager.h"
#include "run/GenerationRun.h"
#include "run/OutputFolderLock.h"
#include "settings/Conexao.h"

namespace {

class Steps {
public:
    void say(const QByteArray& line) {
        std::fputs(line.constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        if (closed_)
            return;
        if (free_ > 0) {
            --free_;
            return;
        }
        char input[32];
        if (!std::fgets(input, sizeof input, stdin)) {
            closed_ = true;
            return;
        }
        const int k = std::atoi(input);
        free_ = k > 1 ? k - 1 : 0;
    }

private:
    bool closed_ = false;
    int free_ = 0;
};

class StepObserver : public RunObserver {
public:
    explicit StepObserver(Steps& steps) : steps_(steps) {}
    void fileStarted(const QString& name) override { steps_.say("start " + name.toUtf8()); }
    void fileCompleted(const FileListLine& line) override {
        steps_.say("done " + line.name.toUtf8());
    }
    void progressChanged(ProgressBar bar, int position, int maximum) override {
        if (bar == ProgressBar::File && position > 0)
            steps_.say(QByteArray("p1 ") + QByteArray::number(position) + '/' +
                       QByteArray::number(maximum));
    }
    void showMessage(const OperatorMessage& message) override {
        std::fprintf(stderr, "%s\n", message.text.toUtf8().constData());
    }
    bool askYesNo(const OperatorMessage&, bool) override { return true; }

private:
    Steps& steps_;
};

int hold(const QString& folder) {
    OutputFolderLock lock;
    const bool locked = lock.tryLock(folder) == OutputFolderLock::Outcome::Locked;
    std::puts(locked ? "locked" : "busy");
    std::fflush(stdout);
    char input[32];
    while (std::fgets(input, sizeof input, stdin)) {
    }
    lock.unlock();
    std::puts("released");
    std::fflush(stdout);
    return locked ? 0 : 1;
}

int run(const QString& ini, const QString& code, int month, const QString& folder) {
    Steps steps;
    StepObserver observer(steps);
    try {
        Conexao conexao(ini);
        conexao.connect();
        RunChoices choices;
        choices.entity = EntityList::find(EntityList::load(conexao.database()), code);
        choices.outputFolder = folder;
        choices.monthIndex = month - 1;
        SystemClock clock;
        GenerationRun run(conexao, observer, clock, runGenerators());
        run.setPacker([&](const RunContext& c) {
            steps.say("packing");
            ZipPackager packer(observer);
            const PackResult r = packer.Compacta(c);
            steps.say(r.status == PackResult::Status::Packed ? "packed" : "not packed");
        });
        run.gerarClick(choices);
    } catch (const EnvironmentError& e) {
        steps.say("error " + e.message().toUtf8());
        return 3;
    }
    steps.say("end");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"hold")
        return hold(args[2]);
    if (args.size() == 6 && args[1] == u"run")
        return run(args[2], args[3], args[4].toInt(), args[5]);
    return 2;
}
