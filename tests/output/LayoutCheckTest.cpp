/*
 * Tests the fixed-width layout check on court files built in memory. A well-formed EMP file must
 * give no finding. Each parameterized case breaks that file in one place and expects findings of
 * only one rule, naming the line and the field. Other tests cover the organ file without a final
 * line end, planning files whose line numbers carry no zeros, tax-id validation, and a sweep over
 * every layout table for gaps and overlaps.
 */
#include <gtest/gtest.h>

#include <QList>
#include <functional>

#include "balance/BalanceFiles.h"
#include "output/LayoutCheck.h"
#include "planning/PlanningLayout.h"
#include "support/QtPrinters.h"

namespace {

// Pads with blanks or cuts to exactly w bytes, so a text keeps its column width: fit("PREFEITURA",
// 50) gives 10 letters and 40 blanks.
QByteArray fit(const QByteArray& s, int w) {
    return s.leftJustified(w, ' ', true);
}

// The nine classification codes of the expenditure files: columns 3–27.
const QByteArray kCodes = "0001020104122100133903001";

// A well-formed EMP file of a commitment, its source, its work and the trailer.
QList<QByteArray> empLines() {
    // Every record is 327 bytes. On the first, type and codes fill columns 1–27, NROEMPENHO 28–33,
    // TIPOEMPENHO 34–35, DTEMPENHO 36–43, VLRBRUTO 44–56, NOMECREDOR 57–106, one byte at 107,
    // CPFCNPJ 108–121, ESPECIFICACAO 122–321 and the sequence 322–327; the cases below write into
    // these columns.
    return {
        "10" + kCodes + "000123" + "01" + "15032009" + "0000001234,50" +
            fit("FORNECEDOR LTDA", 50) + "1" + "11222333000181" + fit("MATERIAL DE CONSUMO", 200) +
            "000001",
        "11" + kCodes + "000123" + "01" + "0000001234,50" + QByteArray(273, ' ') + "000002",
        "12" + kCodes + "000123" + "00042009" + "0000001234,50" + QByteArray(267, ' ') + "000003",
        "99" + QByteArray(319, ' ') + "000004"};
}

// Ends every line with CR LF, the last one too, so the line-end cases must alter the joined bytes
// afterwards.
QByteArray joined(const QList<QByteArray>& lines) {
    QByteArray out;
    for (const QByteArray& l : lines)
        out += l + "\r\n";
    return out;
}

// Overwrites text.size() bytes at a 1-based line and column, so the line keeps its length and only
// the field under the text changes. The list is taken by value so that calls can nest.
QList<QByteArray> put(QList<QByteArray> lines, int line, int pos, const QByteArray& text) {
    lines[line - 1].replace(pos - 1, text.size(), text);
    return lines;
}

// The year 2009 is what makes a 2008 commitment date an outside-year warning.
LayoutCheck::Result checkEmp(const QByteArray& bytes) {
    return LayoutCheck::check(*BalanceFiles::layout(QStringLiteral("EMP")), bytes,
                              QStringLiteral("EMP0309.TXT"), 2009);
}

TEST(LayoutCheck, AWellFormedFileHasNoFinding) {
    const LayoutCheck::Result r = checkEmp(joined(empLines()));
    for (const Finding& f : r.findings)
        ADD_FAILURE() << f.rule.toStdString() << " " << f.line << " " << f.message.toStdString();
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_TRUE(r.lines[2].wellFormed);
}

// The cases give an empty field for length and line-end findings, which concern the whole line.
struct BrokenCase {
    const char* name;
    std::function<QByteArray()> bytes;
    Finding::Severity severity;
    const char* rule;
    int line;
    const char* field;
};

class LayoutCheckRule : public ::testing::TestWithParam<BrokenCase> {};

// Each case breaks one line of the well-formed file; the check names the rule, the line and the
// field, shows the record, and finds nothing else of another rule.
TEST_P(LayoutCheckRule, CatchesTheBrokenLine) {
    const BrokenCase& c = GetParam();
    const LayoutCheck::Result r = checkEmp(c.bytes());
    ASSERT_FALSE(r.findings.empty());
    bool found = false;
    for (const Finding& f : r.findings) {
        // Every finding must carry the case's rule, not only the matching one, so a break must not
        // spill into other rules: a line made one byte longer may give length findings only.
        EXPECT_EQ(f.rule, QLatin1String(c.rule)) << f.message.toStdString();
        EXPECT_EQ(f.file, QStringLiteral("EMP0309.TXT"));
        if (f.line == c.line && f.field == QLatin1String(c.field) && f.severity == c.severity) {
            found = true;
            EXPECT_FALSE(f.message.isEmpty());
            EXPECT_EQ(f.record, LayoutCheck::printable(r.lines[size_t(f.line - 1)].text));
        }
    }
    EXPECT_TRUE(found) << "no " << c.rule << " finding on line " << c.line << " field " << c.field;
}

using S = Finding::Severity;

const BrokenCase kCases[] = {
    {"ShortRecord",
     [] {
         QList<QByteArray> l = empLines();
         l[0].remove(60, 1);
         return joined(l);
     },
     S::Blocking, LayoutCheck::kLength, 1, ""},
    {"AmountTooWide",
     [] {
         QList<QByteArray> l = empLines();
         l[1].insert(35, '0');
         return joined(l);
     },
     S::Blocking, LayoutCheck::kLength, 2, ""},
    {"UnknownType", [] { return joined(put(empLines(), 2, 1, "13")); }, S::Blocking,
     LayoutCheck::kType, 2, "TIPOREGISTRO"},
    {"LettersInANumber", [] { return joined(put(empLines(), 1, 28, "00A123")); }, S::Blocking,
     LayoutCheck::kFieldKind, 1, "NROEMPENHO"},
    {"NoSuchDay", [] { return joined(put(empLines(), 1, 36, "31022009")); }, S::Blocking,
     LayoutCheck::kFieldKind, 1, "DTEMPENHO"},
    {"AmountInExponentNotation", [] { return joined(put(empLines(), 1, 44, "1,234568E+009")); },
     S::Blocking, LayoutCheck::kFieldKind, 1, "VLRBRUTO"},
    {"AmountWithAPoint", [] { return joined(put(empLines(), 3, 42, "0000001234.50")); },
     S::Blocking, LayoutCheck::kFieldKind, 3, "VALOR"},
    {"BlanksLeftUnfilled", [] { return joined(put(empLines(), 2, 100, "X")); }, S::Blocking,
     LayoutCheck::kFieldKind, 2, "BRANCOS"},
    {"FixedLiteralChanged", [] { return joined(put(empLines(), 1, 34, "02")); }, S::Blocking,
     LayoutCheck::kFieldKind, 1, "TIPOEMPENHO"},
    {"SequenceOutOfOrder",
     [] { return joined(put(put(empLines(), 2, 322, "000003"), 3, 322, "000002")); }, S::Blocking,
     LayoutCheck::kSequence, 2, "SEQUENCIAL"},
    {"TrailerCountWrong", [] { return joined(put(empLines(), 4, 322, "000005")); }, S::Blocking,
     LayoutCheck::kTrailer, 4, "SEQUENCIAL"},
    {"TrailerMissing",
     [] {
         QList<QByteArray> l = empLines();
         l.removeLast();
         return joined(l);
     },
     S::Blocking, LayoutCheck::kTrailer, 3, "TIPOREGISTRO"},
    {"LineFeedWithoutCarriageReturn", [] { return joined(empLines()).replace(327, 2, "\n"); },
     S::Blocking, LayoutCheck::kLineEnd, 1, ""},
    {"LastLineWithoutLineEnd", [] { return joined(empLines()).chopped(2); }, S::Blocking,
     LayoutCheck::kLineEnd, 4, ""},
    {"TabInAText", [] { return joined(put(empLines(), 1, 60, "\t")); }, S::Blocking,
     LayoutCheck::kControl, 1, "NOMECREDOR"},
    {"SubstituteByte", [] { return joined(put(empLines(), 1, 130, "\x1a")); }, S::Blocking,
     LayoutCheck::kControl, 1, "ESPECIFICACAO"},
    {"CnpjCheckDigitsWrong", [] { return joined(put(empLines(), 1, 108, "11222333000182")); },
     S::Warning, LayoutCheck::kTaxId, 1, "CPFCNPJ"},
    {"CpfAllOneDigit", [] { return joined(put(empLines(), 1, 108, "00011111111111")); }, S::Warning,
     LayoutCheck::kTaxId, 1, "CPFCNPJ"},
    {"ABillion", [] { return joined(put(empLines(), 1, 44, "1000000000,00")); }, S::Warning,
     LayoutCheck::kLargeAmount, 1, "VLRBRUTO"},
    {"CommitmentOfAnotherYear", [] { return joined(put(empLines(), 1, 36, "15032008")); },
     S::Warning, LayoutCheck::kOutsideYear, 1, "DTEMPENHO"},
};

// Names each instance after its case, so a failure reads as, for example, TabInAText.
INSTANTIATE_TEST_SUITE_P(Rules, LayoutCheckRule, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutCheck, TheOrganFileEndsWithoutALineEnd) {
    const FileLayout& orgao = *BalanceFiles::layout(QStringLiteral("ORGAO"));
    // Blank texts where the organ file holds names and addresses: well formed all the same.
    QByteArray first = "10" + QByteArray("02") + "52998224725" + fit("PREFEITURA", 50) + "01" +
                       "11222333000181" + QByteArray(270, ' ') + "000001";
    // The record is checked at 357 bytes before the identifiers go in at columns 272 and 341,
    // inside the 270 blanks that start at column 82; replace keeps the length.
    ASSERT_EQ(first.size(), 357);
    first.replace(271, 11, "52998224725");
    first.replace(340, 11, "52998224725");
    const QByteArray trailer = "99" + QByteArray(349, ' ') + "000002";
    // No line end follows the trailer, and this layout must accept that.
    const QByteArray bytes = first + "\r\n" + trailer;
    const LayoutCheck::Result r =
        LayoutCheck::check(orgao, bytes, QStringLiteral("ORGAO.TXT"), 2009);
    for (const Finding& f : r.findings)
        ADD_FAILURE() << f.rule.toStdString() << " " << f.field.toStdString() << " "
                      << f.message.toStdString();
    EXPECT_EQ(r.lines.size(), 2u);

    const LayoutCheck::Result lf =
        LayoutCheck::check(orgao, first + "\n" + trailer, QStringLiteral("ORGAO.TXT"), 2009);
    ASSERT_EQ(lf.findings.size(), 1u);
    EXPECT_EQ(lf.findings[0].rule, QLatin1String(LayoutCheck::kLineEnd));
    EXPECT_EQ(lf.findings[0].line, 1);
}

TEST(LayoutCheck, PlanningLinesCarryTheirNumberWithoutZeros) {
    const FileLayout& plan = planningLayout();
    // Three records of 345 bytes whose last column holds the line number 1, 2 or 3 without leading
    // zeros.
    const QByteArray organ =
        "10" + QByteArray("02") + fit("PREFEITURA", 50) + "01" + QByteArray(288, ' ') + "1";
    const QByteArray placeholder = "11" + QByteArray(342, ' ') + "2";
    const QByteArray trailer = "99" + QByteArray(342, ' ') + "3";
    const QByteArray good = organ + "\r\n" + placeholder + "\r\n" + trailer + "\r\n";
    const LayoutCheck::Result r = LayoutCheck::check(plan, good, QStringLiteral("PPALOA2009.txt"));
    EXPECT_TRUE(r.findings.empty()) << r.findings.front().message.toStdString();

    // Written as 003, the trailer's number makes the line two bytes longer, yet only a trailer
    // finding is expected, with no length finding.
    const QByteArray wrongNumber =
        organ + "\r\n" + placeholder + "\r\n" + "99" + QByteArray(342, ' ') + "003\r\n";
    const LayoutCheck::Result w =
        LayoutCheck::check(plan, wrongNumber, QStringLiteral("PPALOA2009.txt"));
    ASSERT_EQ(w.findings.size(), 1u);
    EXPECT_EQ(w.findings[0].rule, QLatin1String(LayoutCheck::kTrailer));
    EXPECT_EQ(w.findings[0].line, 3);
}

// Both 11-digit and 14-digit ids are accepted, including an 11-digit one padded with zeros to 14;
// wrong check digits, a single repeated digit, 13 digits and the empty string are refused.
TEST(LayoutCheck, TaxIds) {
    struct Case {
        const char* digits;
        bool valid;
    } cases[] = {
        {"52998224725", true},     {"52998224724", false},    {"11111111111", false},
        {"11222333000181", true},  {"11222333000180", false}, {"00052998224725", true},
        {"00000000000000", false}, {"1122233300018", false},  {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayoutCheck::validTaxId(QString::fromLatin1(c.digits)), c.valid) << c.digits;
}

// Every record's fields follow one another from column 1 to its end without gap or overlap, the
// first is its type, and the monthly records end with the six-digit sequence.
TEST(LayoutTables, FieldsCoverEveryRecordExactly) {
    // The planning layout and the balance file layouts, 19 in all.
    std::vector<const FileLayout*> layouts{&planningLayout()};
    for (const CourtFile& f : BalanceFiles::all())
        layouts.push_back(&f.layout);
    ASSERT_EQ(layouts.size(), 19u);
    for (const FileLayout* l : layouts) {
        for (const RecordLayout& r : l->records) {
            const std::string where = l->code.toStdString() + " " + r.type;
            ASSERT_FALSE(r.fields.empty()) << where;
            EXPECT_EQ(r.fields.front().kind, FieldKind::Literal) << where;
            EXPECT_TRUE(QByteArray(r.fields.front().literal).startsWith(r.type)) << where;
            // next is the 1-based column where the following field must start; each width moves it
            // on, so any gap or overlap shows as a wrong pos.
            int next = 1;
            for (const FieldLayout& f : r.fields) {
                EXPECT_EQ(f.pos, next) << where << " " << f.name;
                next = f.pos + f.width;
            }
            // A layout with a variable sequence ends its fixed fields right after column
            // variableSequenceAfter. Any other must cover exactly length columns and end in the
            // Sequence field.
            if (l->variableSequenceAfter > 0) {
                EXPECT_EQ(next, l->variableSequenceAfter + 1) << where;
            } else {
                EXPECT_EQ(next, r.length + 1) << where;
                EXPECT_EQ(r.fields.back().kind, FieldKind::Sequence) << where;
            }
        }
        // A layout that expects a trailer must define the 99 record.
        if (l->trailer) {
            EXPECT_NE(l->record(QStringLiteral("99")), nullptr) << l->code.toStdString();
        }
    }
}

}  // namespace
