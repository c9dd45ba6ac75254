/*
 * Turns one command into a list of jobs, one per entity and month, and runs each with RunJob::run
 * on the same connection, one after another, each in its own subfolder. A job whose folder cannot
 * be created is marked with status 3 and skipped. The other jobs still run. When all are done, a
 * summary counts the runs that finished, failed or were blocked by the check, then gives one line
 * per job. The returned exit status is the highest status of any job.
 */
#include "cli/BatchRun.h"

#include <QDir>

#include "cli/RunJob.h"

namespace {

// Accepts only 1 to 12 written in at most two characters with no sign: "07" and "7" pass, while
// "007", "+3", "13" and "" fail.
bool monthNumber(const QString& s, int* month) {
    bool ok = false;
    *month = s.toInt(&ok);
    return ok && s.size() <= 2 && !s.startsWith(u'+') && !s.startsWith(u'-') && *month >= 1 &&
           *month <= 12;
}

struct Job {
    QString code;
    DbRow entity;
    int month;
    QString folder;
    RunJob::Outcome outcome;
};

}  // namespace

bool BatchRun::isBatch(const QString& orgao, const QString& mes) {
    return orgao == u"todos" || mes.contains(u'-') || mes.contains(u',');
}

// Each comma part is one month or a from-to range, checked on both ends. "5,1-3,2" gives 1,2,3,5.
// "3-1" and "1-2-3" give nothing. For a single month such as "4", the first and last pieces are
// the same string.
std::optional<QList<int>> BatchRun::months(const QString& value) {
    QList<int> out;
    for (const QString& part : value.split(u',')) {
        const QStringList ends = part.trimmed().split(u'-');
        int from = 0, to = 0;
        if (ends.size() > 2 || !monthNumber(ends.first().trimmed(), &from) ||
            !monthNumber(ends.last().trimmed(), &to) || to < from)
            return std::nullopt;
        for (int m = from; m <= to; ++m)
            if (!out.contains(m))
                out << m;
    }
    std::sort(out.begin(), out.end());
    return out;
}

int BatchRun::run(Conexao& conexao, const std::vector<DbRow>& entities,
                  const GenerationOptions& options, QTextStream& out, QTextStream& err) {
    std::vector<Job> jobs;
    for (const DbRow& entity : entities)
        for (int month : options.months) {
            Job job;
            // The code is padded to two digits only in the folder name: code "2" and month 3 give
            // "02_03", and longer codes stay whole.
            job.code = entity.text(QStringLiteral("CODAUDESP")).trimmed();
            job.entity = entity;
            job.month = month;
            job.folder = QDir(options.saida)
                             .filePath(job.code.rightJustified(2, u'0') + u'_' +
                                       QString::number(month).rightJustified(2, u'0'));
            jobs.push_back(job);
        }

    int worst = 0;
    for (Job& job : jobs) {
        out << "== Entidade " << job.code << ", mês " << job.month << ": "
            << QDir::toNativeSeparators(job.folder) << '\n';
        out.flush();
        if (!QDir().mkpath(job.folder)) {
            job.outcome.status = 3;
            job.outcome.reason = QStringLiteral("não foi possível criar a pasta ") +
                                 QDir::toNativeSeparators(job.folder);
            err << "vold-tcmgo-cli: " << job.outcome.reason << '\n';
            err.flush();
        } else {
            job.outcome =
                RunJob::run(conexao, job.entity, job.month, job.folder, options, out, err);
        }
        worst = std::max(worst, job.outcome.status);
    }

    // A run whose files the check rejects did not fail: its files were written.
    auto blockingRun = [](const RunJob::Outcome& o) {
        return o.status == 1 && o.check.blocking > 0;
    };
    int failed = 0, blocking = 0;
    for (const Job& job : jobs) {
        if (blockingRun(job.outcome))
            ++blocking;
        else if (job.outcome.status != 0)
            ++failed;
    }
    out << "Resumo: " << jobs.size() << " execução(ões), " << jobs.size() - failed
        << " concluída(s), " << failed << " com falha";
    if (blocking > 0)
        out << ", " << blocking << " bloqueante(s)";
    out << '\n';
    for (const Job& job : jobs) {
        const RunJob::Outcome& o = job.outcome;
        out << "  entidade " << job.code << ", mês " << job.month << ": ";
        if (o.status == 0 || blockingRun(o)) {
            if (blockingRun(o))
                out << "bloqueante (" << o.check.blocking << " problema(s) em "
                    << o.check.blockingFiles.join(QStringLiteral(", ")) << "): ";
            out << "gravados " << o.files << " arquivo(s) em "
                << QDir::toNativeSeparators(job.folder) << '\n';
        } else {
            out << "falhou (saída " << o.status << ")"
                << (o.reason.isEmpty() ? QString() : QStringLiteral(": ") + o.reason) << '\n';
        }
    }
    out.flush();
    return worst;
}
