/*
 * Packs a seeded installation's balancete output with --compactar over a stale archive of the same
 * name. It then checks the exit status, both messages, and that the archive's entries are exactly
 * the .TXT files in the output folder, byte for byte.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "cli/CommandLine.h"
#include "support/EntityTables.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"
#include "support/ZipReader.h"

namespace {

// --compactar packs through the same packaging as the window, replacing an archive of the same
// name without asking, and says which archive it wrote.
TEST(CommandLineCompactar, PacksTheRunsFilesAndReplacesAnOldArchive) {
    TestInstallation inst;
    EntityTables(inst).entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "7"});
    inst.seedParamFiles();
    inst.closeDatabase();
    const QString archive = inst.outputFolder() + QStringLiteral("PREST1209.ZIP");
    {
        QFile old(archive);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Stale bytes under the target name; the entry checks below fail if the run kept them.
        old.write("old archive");
    }
    QString outText, errText;
    // Both streams write into strings, so the test can search what the run printed.
    QTextStream out(&outText), err(&errText);
    const int status = CommandLine::run(
        {QStringLiteral("--ini"), inst.iniPath(), QStringLiteral("--orgao"), QStringLiteral("7"),
         QStringLiteral("--mes"), QStringLiteral("12"), QStringLiteral("--saida"),
         inst.outputFolder(), QStringLiteral("--balancete"), QStringLiteral("--compactar")},
        inst.iniPath(), out, err);
    ASSERT_EQ(status, 0) << errText.toStdString();
    EXPECT_TRUE(outText.contains(QStringLiteral("Arquivo compactado: ") + archive))
        << outText.toStdString();
    EXPECT_TRUE(errText.contains(QStringLiteral("Arquivo Zip Gerado com Sucesso!")));

    const std::vector<ZipEntry> entries = readZip(archive);
    QStringList names;
    for (const ZipEntry& e : entries) {
        names << e.name;
        // Each entry must equal the file of that name that the run left on disk.
        EXPECT_EQ(e.content, inst.readOutput(e.name)) << e.name.toStdString();
    }
    QStringList written =
        QDir(inst.outputFolder()).entryList({QStringLiteral("*.TXT")}, QDir::Files, QDir::Name);
    names.sort();
    // Sorting removes the zip's storage order, and the folder listing is already sorted by name.
    EXPECT_EQ(names, written);
    EXPECT_TRUE(names.contains(QStringLiteral("ARC1209.TXT")));
}

}  // namespace
