/*
 * Stores the delivery manifest as a small XML document. serialize writes a root that carries the
 * state, then the period, entity and generation elements, then the file list; parse reads this
 * back and rejects input that lacks a part or describes a file badly. save writes through
 * QSaveFile. load returns nullopt only when the file is absent. describe hashes a file on disk so
 * it can be compared with a listed entry.
 */
#include "run/DeliveryManifest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "output/EnvironmentError.h"
#include "run/ManifestUnreadable.h"

const QString DeliveryManifest::kFileName = QStringLiteral("ENTREGA_TCMGO.XML");

namespace {

const QString kRoot = QStringLiteral("entrega-tcmgo");
const QString kInProgress = QStringLiteral("em-andamento");
const QString kComplete = QStringLiteral("completa");

QString yesNo(bool b) {
    return b ? QStringLiteral("sim") : QStringLiteral("nao");
}

QString timeText(const QDateTime& t) {
    // The time is re-expressed at its own UTC offset, so the ISO text carries an explicit offset
    // and parse's fromString gets back the same instant. An invalid time becomes an empty
    // attribute.
    return t.isValid() ? t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate) : QString();
}

}  // namespace

// Comparison ignores case, like CourtFile::match does for delivered names.
const DeliveryManifest::File* DeliveryManifest::find(const QString& name) const {
    for (const File& f : files)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QByteArray DeliveryManifest::serialize() const {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(kRoot);
    w.writeAttribute(QStringLiteral("versao"), QStringLiteral("1"));
    // The attribute comes from complete(), and parse maps it back to state.
    w.writeAttribute(QStringLiteral("estado"), complete() ? kComplete : kInProgress);
    w.writeEmptyElement(QStringLiteral("periodo"));
    w.writeAttribute(QStringLiteral("exercicio"), exercicio);
    w.writeAttribute(QStringLiteral("mes"), mes);
    // Months are joined with spaces. parse splits on spaces and drops empty parts, so an empty
    // list reads back as empty.
    w.writeAttribute(QStringLiteral("meses"), months.join(u' '));
    w.writeEmptyElement(QStringLiteral("entidade"));
    w.writeAttribute(QStringLiteral("empresa"), empresa);
    w.writeAttribute(QStringLiteral("codaudesp"), codaudesp);
    w.writeAttribute(QStringLiteral("nome"), nome);
    w.writeEmptyElement(QStringLiteral("geracao"));
    w.writeAttribute(QStringLiteral("inicio"), timeText(started));
    w.writeAttribute(QStringLiteral("fim"), timeText(ended));
    w.writeAttribute(QStringLiteral("ppa"), yesNo(ppa));
    w.writeAttribute(QStringLiteral("balancete"), yesNo(balancete));
    w.writeStartElement(QStringLiteral("arquivos"));
    for (const File& f : files) {
        w.writeEmptyElement(QStringLiteral("arquivo"));
        w.writeAttribute(QStringLiteral("nome"), f.name);
        w.writeAttribute(QStringLiteral("tamanho"), QString::number(f.size));
        // parse accepts only 64 lower-case hex digits. A hash from describe, which uses toHex,
        // passes that check.
        w.writeAttribute(QStringLiteral("sha256"), QString::fromLatin1(f.sha256));
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

DeliveryManifest DeliveryManifest::parse(const QByteArray& bytes) {
    // Every parse failure becomes ManifestUnreadable, naming the manifest file and the reason.
    auto broken = [](const QString& why) {
        return ManifestUnreadable(
            QStringLiteral("O registro da entrega %1 não pode ser lido: %2").arg(kFileName, why));
    };
    DeliveryManifest m;
    QXmlStreamReader r(bytes);
    // The first element must be the root. Anything else, including empty input, is rejected before
    // any field is read.
    if (!r.readNextStartElement() || r.name() != kRoot)
        throw broken(QStringLiteral("não é um registro de entrega"));
    const QString state = r.attributes().value(QStringLiteral("estado")).toString();
    if (state == kComplete)
        m.state = State::Complete;
    else if (state == kInProgress)
        m.state = State::InProgress;
    else
        throw broken(QStringLiteral("estado desconhecido \"%1\"").arg(state));
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    bool period = false, entity = false, run = false;
    // Children may come in any order and unknown ones are skipped. A repeated periodo, entidade or
    // geracao overwrites the earlier values, while each arquivos element appends its entries.
    while (r.readNextStartElement()) {
        const QXmlStreamAttributes a = r.attributes();
        auto text = [&](const char* name) { return a.value(QLatin1String(name)).toString(); };
        if (r.name() == u"periodo") {
            m.exercicio = text("exercicio");
            m.mes = text("mes");
            m.months = text("meses").split(u' ', Qt::SkipEmptyParts);
            period = true;
            r.skipCurrentElement();
        } else if (r.name() == u"entidade") {
            m.empresa = text("empresa");
            m.codaudesp = text("codaudesp");
            m.nome = text("nome");
            entity = true;
            r.skipCurrentElement();
        } else if (r.name() == u"geracao") {
            m.started = QDateTime::fromString(text("inicio"), Qt::ISODate);
            m.ended = QDateTime::fromString(text("fim"), Qt::ISODate);
            // Anything other than "sim" reads as false.
            m.ppa = text("ppa") == u"sim";
            m.balancete = text("balancete") == u"sim";
            run = true;
            r.skipCurrentElement();
        } else if (r.name() == u"arquivos") {
            while (r.readNextStartElement()) {
                if (r.name() != u"arquivo")
                    throw broken(QStringLiteral("elemento inesperado %1").arg(r.name()));
                const QXmlStreamAttributes fa = r.attributes();
                File f;
                f.name = fa.value(QStringLiteral("nome")).toString();
                bool ok = false;
                f.size = fa.value(QStringLiteral("tamanho")).toLongLong(&ok);
                f.sha256 = fa.value(QStringLiteral("sha256")).toLatin1();
                // Rejected here: a missing name, a name containing either path separator, a size
                // that is absent, non-numeric or negative, and a hash not of the hex form above.
                if (f.name.isEmpty() || f.name.contains(u'/') || f.name.contains(u'\\') || !ok ||
                    f.size < 0 || !hex.match(QString::fromLatin1(f.sha256)).hasMatch())
                    throw broken(QStringLiteral("arquivo mal descrito"));
                m.files.push_back(f);
                r.skipCurrentElement();
            }
        } else {
            r.skipCurrentElement();
        }
    }
    // Malformed XML ends the loops above with an error set, so truncated input is reported with
    // the reader's own message.
    if (r.hasError())
        throw broken(r.errorString());
    // A complete manifest must also carry a valid end time. An in-progress one may leave fim
    // empty.
    if (!period || !entity || !run || !m.started.isValid() || (m.complete() && !m.ended.isValid()))
        throw broken(QStringLiteral("registro incompleto"));
    return m;
}

void DeliveryManifest::save(const QString& folder) const {
    const QString path = QDir(folder).filePath(kFileName);
    QSaveFile file(path);
    // A failure in open, write or commit throws. Without commit, QSaveFile discards its temporary
    // file, so an existing manifest is left as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(serialize()) < 0 || !file.commit()) {
        throw EnvironmentError(
            QStringLiteral("Não foi possível gravar o registro da entrega %1: %2")
                .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

std::optional<DeliveryManifest> DeliveryManifest::load(const QString& folder) {
    const QString path = QDir(folder).filePath(kFileName);
    QFile file(path);
    // Absence is the only case that returns nullopt. A file that exists but cannot be opened
    // throws.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw ManifestUnreadable(QStringLiteral("O registro da entrega %1 não pode ser lido: %2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString()));
    return parse(file.readAll());
}

DeliveryManifest::File DeliveryManifest::describe(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the whole file through the device. A failed open or read throws before any
    // field is filled.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        throw EnvironmentError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                   .arg(QDir::toNativeSeparators(path), file.errorString()));
    File f;
    f.name = QFileInfo(path).fileName();
    // The size is taken from the opened file after it has been hashed.
    f.size = file.size();
    f.sha256 = hash.result().toHex();
    return f;
}
