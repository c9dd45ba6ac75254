/*
 * Sets up and tears down the shared expenditure fixture and passes its row helpers on to the run
 * fixture's tables.
 */
#include "ExpenseFixture.h"

#include "BalanceSupport.h"
#include "output/NumberFormat.h"

void ExpenseFixture::SetUp() {
    // Brazilian regional settings unless a test says otherwise.
    NumberFormat::setDecimalSeparator(u',');
    entity("1", "1");
    entity("3", "2");
}

void ExpenseFixture::TearDown() {
    NumberFormat::resetDecimalSeparator();
}

void ExpenseFixture::entity(const char* code, const char* tipo) {
    f.tables.numberedEntity(code, tipo);
}

void ExpenseFixture::alteration(const Alteration& a) {
    f.tables.alteration(a.ficha, a.nlanc, a.dtlan, a.valor, a.ie, a.decreto);
}

QString ExpenseFixture::entry(const Entry& e) {
    // The counter is raised before the insert, so the first entry gets PKEMP 1 and each later one
    // the next number. The text returned lets a test point another entry's pkempa at this one.
    ++pkemp;
    f.tables.commitment({.pkemp = pkemp,
                         .pkempa = e.pkempa,
                         .ficha = e.ficha,
                         .nempg = e.nempg,
                         .datae = e.datae,
                         .vadem = e.vadem,
                         .codif = e.codif,
                         .codobra = e.codobra,
                         .produ = e.produ});
    return QString::number(pkemp);
}

QStringList ExpenseFixture::lines(const QString& name) {
    return recordsOf(f, name);
}
