/*
 * Opens the program's connection to the year's database and explains why when it cannot. connect
 * reads the settings, builds the file name from the year and probes the file through TestaConexao
 * before attaching it. On a failed probe it gathers the settings fault, the file fault and the
 * probe's reason, in that order, into one DatabaseNotFound. settingsFault and fileFault only
 * describe, and each returns an empty string when it has nothing to say.
 */
#include "settings/Conexao.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "db/DbError.h"
#include "settings/DirectoryResolver.h"
#include "settings/VoldSettings.h"

const QString DatabaseNotFound::kCaption = QStringLiteral("Erro na Base de Dados");

DatabaseNotFound::DatabaseNotFound(const QString& detail)
    : EnvironmentError(
          QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."),
          detail) {}

namespace {

// Why the year's database was not found, as far as the settings tell it.
QString settingsFault(const QString& iniPath, const QString& ano) {
    // Checked in this order, so only the first problem found is told: missing file, empty year,
    // then a year that does not start with four digits.
    if (!QFile::exists(iniPath))
        return QStringLiteral("Arquivo de configuração não encontrado: ") + iniPath;
    if (ano.trimmed().isEmpty()) {
        return QStringLiteral(
                   "O arquivo de configuração %1 não informa o ano (chave Ano da "
                   "seção [VOLD])")
            .arg(iniPath);
    }
    // Anchored only at the start: "2009" and "2009x" pass, "09" does not.
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}"));
    if (!year.match(ano).hasMatch()) {
        return QStringLiteral(
                   "O ano informado no arquivo de configuração %1 não é um número de "
                   "quatro dígitos: \"%2\"")
            .arg(iniPath, ano);
    }
    return QString();
}

// Why a database file that is there could not be opened, as far as the file tells it: the engine
// opens a database for reading and writing, even to read it.
QString fileFault(const QString& path) {
    // Only a path on this machine can be tried with QFile; otherwise, and when the file is absent
    // or does open for reading and writing, there is nothing to add.
    if (!Database::isLocalPath(path))
        return QString();
    QFile file(path);
    if (!file.exists() || file.open(QIODevice::ReadWrite))
        return QString();
    return QStringLiteral(
               "O arquivo da base de dados %1 existe, mas este usuário não tem permissão de "
               "gravação nele; o Firebird só abre a base para leitura e gravação. Dê ao usuário "
               "permissão de leitura e gravação no arquivo.")
        .arg(path);
}

}  // namespace

Conexao::Conexao(QString iniPath) : iniPath_(std::move(iniPath)) {}

Database& Conexao::database() {
    if (!database_)
        throw DbError(QStringLiteral("Base de dados não conectada"), QString());
    return *database_;
}

void Conexao::connect() {
    // Dropped first, so a connect that throws leaves isConnected false and database() throwing.
    database_.reset();
    const VoldSettings settings = VoldSettings::load(iniPath_);
    exercicio_ = settings.exercicio();
    const QString fileName = QStringLiteral("VOLD") + exercicio_ + QStringLiteral(".FDB");
    const QString path =
        DirectoryResolver::ResolveDiretorio(iniPath_, QStringLiteral("B")) + fileName;
    QString reason;
    // The probe is given "D", which TestaConexao reads as "B", the folder used for path above, so
    // a probe that passes has reached the same file that is attached below.
    if (!TestaConexao(iniPath_, fileName, QStringLiteral("D"), &reason)) {
        QStringList detail;
        const QString fault = settingsFault(iniPath_, settings.ano);
        if (!fault.isEmpty())
            detail << fault;
        const QString file = fileFault(path);
        if (!file.isEmpty())
            detail << file;
        detail << reason;
        throw DatabaseNotFound(detail.join(u'\n'));
    }
    databasePath_ = path;
    database_ = std::make_unique<Database>(Database::attach(databasePath_));
}

bool Conexao::TestaConexao(const QString& iniPath, const QString& fileName, const QString& code,
                           QString* reason) {
    QString path;
    try {
        QString probeCode = code;
        // Only the first "D" becomes "B": "DD" probes the folder of "BD".
        const int d = probeCode.indexOf(u'D');
        if (d >= 0)
            probeCode[d] = u'B';
        path = DirectoryResolver::ResolveDiretorio(iniPath, probeCode) + fileName;
        Database probe = Database::attach(path);
        return true;
    } catch (const LockFolderUnusable&) {
        throw;  // the database may well be there: the operator must fix the lock folder
    } catch (const EnvironmentError& e) {
        // A DbError contributes the engine's own message, any other EnvironmentError its general
        // one; path is still empty if resolving the folder threw.
        if (reason) {
            const auto* db = dynamic_cast<const DbError*>(&e);
            *reason = QStringLiteral("Base de dados procurada: %1\n%2")
                          .arg(path, db ? db->databaseMessage() : e.message());
        }
        return false;
    }
}
