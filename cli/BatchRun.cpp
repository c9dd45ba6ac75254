#include "cli/BatchRun.h"

#include <QDir>

#include "app/EntityList.h"
#include "cli/CommandLine.h"
#include "output/EnvironmentError.h"
#include "settings/Conexao.h"

namespace {

const QString kAll = QStringLiteral("todos");

QString valueOf(const QStringList& args, const QString& option) {
    const qsizetype i = args.indexOf(option);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

bool monthNumber(const QString& s, int* month) {
    bool ok = false;
    *month = s.toInt(&ok);
    return ok && s.size() <= 2 && !s.startsWith(u'+') && !s.startsWith(u'-') && *month >= 1 &&
           *month <= 12;
}

struct Job {
    QString code;
    int month;
    QString folder;
    int status = 0;
    QString reason;
    int files = 0;
};

}  // namespace

bool BatchRun::isBatch(const QStringList& arguments) {
    const QString mes = valueOf(arguments, QStringLiteral("--mes"));
    return valueOf(arguments, QStringLiteral("--orgao")) == kAll || mes.contains(u'-') ||
           mes.contains(u',');
}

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

int BatchRun::run(const QStringList& arguments, const QString& defaultIni, QTextStream& out,
                  QTextStream& err) {
    const QString saida = valueOf(arguments, QStringLiteral("--saida"));
    const QString orgao = valueOf(arguments, QStringLiteral("--orgao"));
    const QString mes = valueOf(arguments, QStringLiteral("--mes"));
    const std::optional<QList<int>> monthList = months(mes);
    if (saida.isEmpty() || orgao.isEmpty() || !monthList) {
        err << "vold-tcmgo-cli: "
            << (monthList ? QStringLiteral("--orgao, --mes e --saida são obrigatórios")
                          : QStringLiteral("mês inválido: ") + mes +
                                QStringLiteral(" (use 1 a 12, um intervalo como 1-12 ou uma "
                                               "lista como 1,3,5)"))
            << '\n'
            << CommandLine::kUsage;
        err.flush();
        return 2;
    }

    // Everything but the three values each run gets of its own.
    QStringList common;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == u"--saida" || a == u"--orgao" || a == u"--mes")
            ++i;
        else
            common << a;
    }

    QStringList codes;
    if (orgao == kAll) {
        try {
            const QString ini = arguments.contains(QStringLiteral("--ini"))
                                    ? valueOf(arguments, QStringLiteral("--ini"))
                                    : defaultIni;
            Conexao conexao(ini);
            conexao.connect();
            for (const DbRow& row : EntityList::load(conexao.database())) {
                const QString code = row.text(QStringLiteral("CODAUDESP")).trimmed();
                if (!code.isEmpty() && !codes.contains(code))
                    codes << code;
            }
        } catch (const EnvironmentError& e) {
            err << e.message() << '\n';
            err.flush();
            return 3;
        }
        if (codes.isEmpty()) {
            err << "vold-tcmgo-cli: nenhuma entidade de TABEMPRESA tem CODAUDESP\n";
            err.flush();
            return 1;
        }
    } else {
        codes << orgao;
    }

    std::vector<Job> jobs;
    for (const QString& code : codes)
        for (int month : *monthList) {
            Job job;
            job.code = code;
            job.month = month;
            job.folder = QDir(saida).filePath(code.rightJustified(2, u'0') + u'_' +
                                              QString::number(month).rightJustified(2, u'0'));
            jobs.push_back(job);
        }

    int worst = 0;
    for (Job& job : jobs) {
        out << "== Entidade " << job.code << ", mês " << job.month << ": "
            << QDir::toNativeSeparators(job.folder) << '\n';
        out.flush();
        QString jobErr;
        QTextStream jobErrStream(&jobErr);
        if (!QDir().mkpath(job.folder)) {
            job.status = 3;
            job.reason = QStringLiteral("não foi possível criar a pasta ") +
                         QDir::toNativeSeparators(job.folder);
        } else {
            job.status = CommandLine::run(
                common + QStringList{QStringLiteral("--orgao"), job.code, QStringLiteral("--mes"),
                                     QString::number(job.month), QStringLiteral("--saida"),
                                     job.folder},
                defaultIni, out, jobErrStream);
            jobErrStream.flush();
            // The run's messages come first; what ended it, last.
            job.reason = jobErr.trimmed().section(u'\n', -1);
            err << jobErr;
            err.flush();
            job.files = static_cast<int>(
                QDir(job.folder)
                    .entryList({QStringLiteral("*.TXT"), QStringLiteral("*.txt")}, QDir::Files)
                    .size());
        }
        worst = std::max(worst, job.status);
    }

    int failed = 0;
    for (const Job& job : jobs)
        failed += job.status != 0 ? 1 : 0;
    out << "Resumo: " << jobs.size() << " execução(ões), " << jobs.size() - failed
        << " concluída(s), " << failed << " com falha\n";
    for (const Job& job : jobs) {
        out << "  entidade " << job.code << ", mês " << job.month << ": ";
        if (job.status == 0)
            out << "gravados " << job.files << " arquivo(s) em "
                << QDir::toNativeSeparators(job.folder) << '\n';
        else
            out << "falhou (saída " << job.status << ")"
                << (job.reason.isEmpty() ? QString() : QStringLiteral(": ") + job.reason) << '\n';
    }
    out.flush();
    return worst;
}
