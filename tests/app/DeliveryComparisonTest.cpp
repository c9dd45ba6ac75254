/*
 * Tests DeliveryComparison::compare on deliveries built in memory from fixed-width records, and
 * the "comparar" command in a fixture that writes folders to disk. The helpers pad every field to
 * its width, number the records from 1 and add a "99" trailer, so the files have the court layout
 * without any generator. The tests cover records matched by key rather than by line, each changed
 * field with both values, records keyed under a parent record, byte-level differences, files found
 * in one delivery only, and exit statuses of the command.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/DeliveryComparison.h"
#include "app/DeliveryFiles.h"
#include "cli/CommandLine.h"
#include "support/QtPrinters.h"

namespace {

// Left-pads with zeros to 13 characters; "200" becomes "0000000000200". The comma stays in the
// text as written.
QByteArray amount(const char* value) {
    return QByteArray(value).rightJustified(13, '0');
}

// A REC record "10": organ 02, the rubrica, its description and the three amounts.
QByteArray rec(const char* rubrica, const char* description, const char* forecast,
               const char* collected, const char* accumulated) {
    // 2 + 2 + 8 + 100 + 3 × 13 = 151 characters; the 6-digit sequence that file() adds brings it
    // to 157, the width passed in delivery().
    return "1002" + QByteArray(rubrica) + QByteArray(description).leftJustified(100, ' ') +
           amount(forecast) + amount(collected) + amount(accumulated);
}

// The records numbered from 1, the trailer after them, CR LF after each.
QByteArray file(const QList<QByteArray>& records, int width) {
    // Each record gets its 6-digit sequence and CR LF. The trailer is "99", width − 8 spaces and
    // seq, so it is exactly width characters long; after three records seq is 4 and the trailer
    // ends "000004".
    QByteArray out;
    int seq = 1;
    for (const QByteArray& r : records)
        out += r + QByteArray::number(seq++).rightJustified(6, '0') + "\r\n";
    out +=
        "99" + QByteArray(width - 8, ' ') + QByteArray::number(seq).rightJustified(6, '0') + "\r\n";
    return out;
}

// A delivery holding only REC0309.txt, built from the given records at width 157.
DeliveryFiles delivery(const QString& name, const QList<QByteArray>& recRecords) {
    return DeliveryFiles::fromFiles(name, {{QStringLiteral("REC0309.txt"), file(recRecords, 157)}});
}

// Three rubricas with distinct codes, which become the keys, such as "02 11120400".
const QList<QByteArray> kRec = {
    rec("11120200", "IPTU", "100000,00", "1500,5", "3000"),
    rec("11120400", "IRRF", "50000,00", "200", "400"),
    rec("11130500", "ISS", "80000,00", "700", "1400"),
};

// Expects exactly one compared file and returns the first.
const DeliveryComparison::File& only(const DeliveryComparison::Result& r) {
    EXPECT_EQ(r.files.size(), 1u);
    return r.files.front();
}

TEST(DeliveryComparison, IdenticalDeliveriesHaveNoDifference) {
    const DeliveryComparison::Result r =
        DeliveryComparison::compare(delivery("a", kRec), delivery("b", kRec));
    EXPECT_TRUE(r.identical());
    EXPECT_TRUE(r.text().contains(QStringLiteral("As entregas são idênticas.")));
}

// A record taken out of the middle renumbers every record after it; matched by key, they are not
// changes, and the one removed is named by its rubrica.
TEST(DeliveryComparison, RecordsAreMatchedByKeyNotByLine) {
    const QList<QByteArray> fewer = {kRec[0], kRec[2]};
    const DeliveryComparison::Result removed =
        DeliveryComparison::compare(delivery("a", kRec), delivery("b", fewer));
    const DeliveryComparison::File& f = only(removed);
    EXPECT_TRUE(f.added.empty());
    EXPECT_TRUE(f.changed.empty());
    ASSERT_EQ(f.removed.size(), 1u);
    // The key is the organ and the rubrica separated by a space.
    EXPECT_EQ(f.removed[0].key, QStringLiteral("02 11120400"));
    EXPECT_EQ(f.removed[0].lineBefore, 2);

    // And the other way round: the same record added.
    const DeliveryComparison::Result added =
        DeliveryComparison::compare(delivery("a", fewer), delivery("b", kRec));
    const DeliveryComparison::File& g = only(added);
    EXPECT_TRUE(g.removed.empty());
    EXPECT_TRUE(g.changed.empty());
    ASSERT_EQ(g.added.size(), 1u);
    EXPECT_EQ(g.added[0].key, QStringLiteral("02 11120400"));
    EXPECT_EQ(g.added[0].lineAfter, 2);
}

TEST(DeliveryComparison, AChangedRecordNamesEachChangedFieldWithBothValues) {
    QList<QByteArray> changed = kRec;
    // Only the description and the collected amount differ; the forecast and accumulated amounts
    // stay the same.
    changed[1] = rec("11120400", "IRRF RETIDO", "50000,00", "250", "400");
    const DeliveryComparison::Result r =
        DeliveryComparison::compare(delivery("a", kRec), delivery("b", changed));
    const DeliveryComparison::File& f = only(r);
    EXPECT_TRUE(f.added.empty());
    EXPECT_TRUE(f.removed.empty());
    ASSERT_EQ(f.changed.size(), 1u);
    const DeliveryComparison::Record& c = f.changed[0];
    EXPECT_EQ(c.key, QStringLiteral("02 11120400"));
    // Changes are listed in field order, so ESPECIFICACAO comes before VLARRECADADO.
    ASSERT_EQ(c.changes.size(), 2u);
    EXPECT_EQ(c.changes[0].field, QStringLiteral("ESPECIFICACAO"));
    // Trimmed because the value keeps the 100-column padding.
    EXPECT_EQ(c.changes[0].after.trimmed(), QStringLiteral("IRRF RETIDO"));
    EXPECT_EQ(c.changes[1].field, QStringLiteral("VLARRECADADO"));
    // Both values are the raw column text, zero padding included.
    EXPECT_EQ(c.changes[1].before, QStringLiteral("0000000000200"));
    EXPECT_EQ(c.changes[1].after, QStringLiteral("0000000000250"));
    EXPECT_FALSE(r.identical());
    EXPECT_TRUE(
        r.text().contains(QStringLiteral("VLARRECADADO: \"0000000000200\" -> "
                                         "\"0000000000250\"")));
}

// AOC's sources repeat under every alteration of their element and its law record changes type
// with its amount: each is matched under the record it belongs to.
TEST(DeliveryComparison, RecordsKeyedUnderTheirParentAreMatchedWithinIt) {
    // 77 characters plus the 6-digit sequence make the width of 83 passed to file().
    auto pad = [](QByteArray r) { return r.leftJustified(77, ' '); };
    const QByteArray action = "0001020104122200";
    const QByteArray a10 = pad("10" + action + "1" + amount("1000,00") + amount("1500,00"));
    // Type "11" records share the action and differ only by date and number.
    auto alteration = [&](const char* date, const char* number) {
        return pad("11" + action + "1319011" + date + number + "01" + amount("100,00") +
                   amount("1000,00") + amount("1500,00"));
    };
    // Type "12" records whose text differs only by amount, so before the change the two sources
    // are byte for byte alike.
    auto source = [&](const char* value) {
        return pad("12" + action + "131901101" + amount(value) + amount("1000,00") +
                   amount("1500,00"));
    };
    const QByteArray law90 =
        pad("90000123"
            "15032009" +
            amount("500,00"));
    const QByteArray law91 =
        pad("91000123"
            "15032009" +
            amount("0,00"));
    // The two sources can be told apart only by the alteration that precedes each one.
    const QList<QByteArray> before = {a10,
                                      alteration("10032009", "001"),
                                      source("100,00"),
                                      alteration("12032009", "002"),
                                      source("100,00"),
                                      law90};
    const QList<QByteArray> after = {a10,
                                     alteration("10032009", "001"),
                                     source("100,00"),
                                     alteration("12032009", "002"),
                                     source("120,00"),
                                     law91};
    const DeliveryComparison::Result r = DeliveryComparison::compare(
        DeliveryFiles::fromFiles("a", {{"AOC0309.TXT", file(before, 83)}}),
        DeliveryFiles::fromFiles("b", {{"AOC0309.TXT", file(after, 83)}}));
    const DeliveryComparison::File& f = only(r);
    EXPECT_TRUE(f.added.empty());
    EXPECT_TRUE(f.removed.empty());
    ASSERT_EQ(f.changed.size(), 2u);
    // The source under the second alteration only.
    EXPECT_EQ(f.changed[0].type, QStringLiteral("12"));
    EXPECT_EQ(f.changed[0].lineAfter, 5);
    ASSERT_EQ(f.changed[0].changes.size(), 1u);
    EXPECT_EQ(f.changed[0].changes[0].field, QStringLiteral("VLALTERACAO"));
    // "90" became "91": one law record changed, not one removed and one added.
    EXPECT_EQ(f.changed[1].type, QStringLiteral("91"));
    ASSERT_EQ(f.changed[1].changes.size(), 2u);
    EXPECT_EQ(f.changed[1].changes[0].field, QStringLiteral("TIPOREGISTRO"));
    EXPECT_EQ(f.changed[1].changes[1].field, QStringLiteral("VALOR"));
}

TEST(DeliveryComparison, OtherLineEndsOrOrderAreADifference) {
    // The same records with bare LF line ends.
    QByteArray unix = file(kRec, 157);
    unix.replace("\r\n", "\n");
    QList<QByteArray> swapped = {kRec[1], kRec[0], kRec[2]};
    // Both the LF-only file and the swapped order must be reported as a difference with otherBytes
    // set.
    for (const QByteArray& other : {unix, file(swapped, 157)}) {
        const DeliveryComparison::Result r = DeliveryComparison::compare(
            delivery("a", kRec), DeliveryFiles::fromFiles("b", {{"REC0309.txt", other}}));
        EXPECT_FALSE(r.identical());
        EXPECT_TRUE(only(r).otherBytes);
    }
}

TEST(DeliveryComparison, AFileOfOneDeliveryOnlyIsADifference) {
    const DeliveryFiles withIde =
        DeliveryFiles::fromFiles("b", {{"REC0309.txt", file(kRec, 157)}, {"IDE.TXT", "10..."}});
    const DeliveryComparison::Result r = DeliveryComparison::compare(delivery("a", kRec), withIde);
    EXPECT_FALSE(r.identical());
    ASSERT_EQ(r.files.size(), 2u);
    // Files are reported sorted by name, so IDE.TXT comes before REC0309.txt.
    EXPECT_TRUE(r.files[0].onlyAfter);  // IDE.TXT sorts first
    EXPECT_TRUE(r.files[1].same());

    // Deliveries of two periods have no file in common, and the report says so.
    const DeliveryComparison::Result other = DeliveryComparison::compare(
        delivery("a", kRec), DeliveryFiles::fromFiles("b", {{"REC0409.txt", file(kRec, 157)}}));
    EXPECT_FALSE(other.identical());
    EXPECT_TRUE(other.text().contains(QStringLiteral("períodos diferentes")));
    // When the deliveries share a file, the text does not say the periods differ.
    EXPECT_FALSE(r.text().contains(QStringLiteral("períodos diferentes")));
}

// The command line: exit status by outcome, a folder against its own archive.
class CompareCommandTest : public ::testing::Test {
protected:
    // Prepends the command name and passes an empty settings path. Output and errors are cleared
    // so each call is checked on its own text.
    int run(const QStringList& args) {
        out_.clear();
        err_.clear();
        QTextStream o(&out_), e(&err_);
        return CommandLine::run(QStringList{"comparar"} + args, QString(), o, e);
    }
    QString folder(const char* name, const QList<QByteArray>& records) {
        const QString path = dir_.path() + u'/' + QLatin1String(name);
        EXPECT_TRUE(QDir().mkpath(path));
        QFile f(path + QStringLiteral("/REC0309.txt"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file(records, 157));
        QFile log(path + QStringLiteral("/log_erro_BC_RECMMAA.dat"));
        EXPECT_TRUE(log.open(QIODevice::WriteOnly));
        // The log files in the folders hold different bytes ("a", "same"), so a status of 0
        // between them shows logs are left out of the comparison.
        log.write(name);  // not part of the delivery
        return path;
    }
    QTemporaryDir dir_;
    QString out_, err_;
};

TEST_F(CompareCommandTest, ExitStatusSaysWhetherTheDeliveriesDiffer) {
    const QString a = folder("a", kRec), same = folder("same", kRec);
    const QString fewer = folder("fewer", {kRec[0], kRec[2]});
    // Status 0 means identical and 1 means the deliveries differ.
    EXPECT_EQ(run({a, same}), 0) << err_.toStdString();
    EXPECT_TRUE(out_.contains(QStringLiteral("idênticas")));
    EXPECT_EQ(run({a, fewer}), 1);
    // The removed record is named by its line, record type and key.
    EXPECT_TRUE(out_.contains(QStringLiteral("excluído  linha 2, registro 10, chave 02 11120400")))
        << out_.toStdString();
}

TEST_F(CompareCommandTest, UsageAndUnreadableInput) {
    const QString a = folder("a", kRec);
    struct Case {
        QStringList args;
        int status;
    };
    // Status 2 for usage errors (no argument, one, three, an unknown option) and 3 for input that
    // cannot be read. dir_ itself holds only subfolders, so it has no court file.
    const Case cases[] = {
        {{}, 2},
        {{a}, 2},
        {{a, a, a}, 2},
        {{"--x", a}, 2},
        {{a, dir_.path() + QStringLiteral("/nao-existe")}, 3},
        {{a, dir_.path() + QStringLiteral("/nao-existe.zip")}, 3},
        {{dir_.path(), a}, 3},  // a folder without any court file
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), c.status) << c.args.join(u' ').toStdString();
        // Every case must explain itself on the error stream.
        EXPECT_FALSE(err_.isEmpty());
    }
}

}  // namespace
