/*
 * Reads a result message's metadata once into each field's type, scale, length and offsets, then
 * decodes each fetched row buffer into DbValues at those offsets. load also reports every column
 * to the caller as a DbColumn, mapping Firebird's SQL types to the layer's types. decode must
 * follow the same mapping, and it throws for a non-null value of a type it cannot read. The layout
 * takes over the metadata reference it is given and releases it on destruction.
 */
#include "db/OutputLayout.h"

#include "db/DbError.h"
#include "db/FbApi.h"
#include "output/Win1252.h"

using namespace Firebird;

OutputLayout::~OutputLayout() {
    // Null until load runs, so a default-built layout releases nothing.
    if (metadata)
        metadata->release();
}

void OutputLayout::load(IMessageMetadata* meta, std::vector<DbColumn>* columns) {
    FbApi::Status st;
    // Stored before the first metadata call, so if the status wrapper throws, the destructor still
    // releases it.
    metadata = meta;
    messageLength = meta->getMessageLength(&st);
    const unsigned n = meta->getCount(&st);
    for (unsigned i = 0; i < n; ++i) {
        Field f;
        // The lowest bit of a Firebird type marks a nullable column; clearing it lets one case
        // match both forms.
        f.type = meta->getType(&st, i) & ~1u;
        f.scale = meta->getScale(&st, i);
        f.length = meta->getLength(&st, i);
        f.offset = meta->getOffset(&st, i);
        f.nullOffset = meta->getNullOffset(&st, i);
        fields.push_back(f);

        DbColumn c;
        c.name = Win1252::decode(QByteArray(meta->getAlias(&st, i)));
        // Firebird gives a decimal's scale as a negative number, so -2 becomes 2 digits after the
        // point.
        c.scale = -f.scale;
        switch (f.type) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                // An integer storage type with a scale is a NUMERIC or DECIMAL kept as a scaled
                // integer.
                c.type = f.scale == 0 ? DbColumn::Type::Integer : DbColumn::Type::Decimal;
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                c.type = DbColumn::Type::Float;
                break;
            case SQL_TYPE_DATE:
                c.type = DbColumn::Type::Date;
                break;
            case SQL_TYPE_TIME:
                c.type = DbColumn::Type::Time;
                break;
            case SQL_TIMESTAMP:
                c.type = DbColumn::Type::Timestamp;
                break;
            case SQL_TEXT:
            case SQL_VARYING:
                c.type = DbColumn::Type::Text;
                c.length = int(f.length);
                break;
            case SQL_BLOB:
                c.type = DbColumn::Type::Blob;
                break;
            case SQL_BOOLEAN:
                c.type = DbColumn::Type::Boolean;
                break;
            default:
                c.type = DbColumn::Type::Null;
                break;
        }
        columns->push_back(c);
    }
}

std::vector<DbValue> OutputLayout::decode(const unsigned char* buffer) const {
    std::vector<DbValue> values;
    values.reserve(fields.size());
    IUtil* util = FbApi::util();
    for (const Field& f : fields) {
        // A nonzero short at the null offset marks a null field, and its data bytes are then not
        // read.
        if (*reinterpret_cast<const ISC_SHORT*>(buffer + f.nullOffset) != 0) {
            values.emplace_back();
            continue;
        }
        const unsigned char* p = buffer + f.offset;
        auto scaled = [&](qint64 v) {
            // Scale 0 gives an integer value. Otherwise the raw integer is kept and the scale's
            // sign is flipped, so 12345 at scale -2 goes in with 2.
            return f.scale == 0 ? DbValue::integer(v) : DbValue::decimal(Decimal(v, -f.scale));
        };
        switch (f.type) {
            case SQL_SHORT:
                values.push_back(scaled(*reinterpret_cast<const ISC_SHORT*>(p)));
                break;
            case SQL_LONG:
                values.push_back(scaled(*reinterpret_cast<const ISC_LONG*>(p)));
                break;
            case SQL_INT64:
                values.push_back(scaled(*reinterpret_cast<const ISC_INT64*>(p)));
                break;
            case SQL_FLOAT:
                values.push_back(DbValue::floating(*reinterpret_cast<const float*>(p)));
                break;
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                values.push_back(DbValue::floating(*reinterpret_cast<const double*>(p)));
                break;
            case SQL_TYPE_DATE: {
                unsigned y, m, d;
                util->decodeDate(*reinterpret_cast<const ISC_DATE*>(p), &y, &m, &d);
                values.push_back(DbValue::date(QDate(int(y), int(m), int(d))));
                break;
            }
            case SQL_TYPE_TIME: {
                unsigned h, mi, s, frac;
                util->decodeTime(*reinterpret_cast<const ISC_TIME*>(p), &h, &mi, &s, &frac);
                // Firebird time fractions are ten-thousandths of a second; dividing by 10 gives
                // milliseconds and drops the last digit.
                values.push_back(DbValue::time(QTime(int(h), int(mi), int(s), int(frac / 10))));
                break;
            }
            case SQL_TIMESTAMP: {
                const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(p);
                unsigned y, m, d, h, mi, s, frac;
                util->decodeDate(ts->timestamp_date, &y, &m, &d);
                util->decodeTime(ts->timestamp_time, &h, &mi, &s, &frac);
                values.push_back(
                    DbValue::timestamp(QDateTime(QDate(int(y), int(m), int(d)),
                                                 QTime(int(h), int(mi), int(s), int(frac / 10)))));
                break;
            }
            case SQL_TEXT:
                values.push_back(DbValue::text(
                    Win1252::decode(reinterpret_cast<const char*>(p), int(f.length))));
                break;
            case SQL_VARYING: {
                // A VARYING field starts with a two-byte length, and the characters follow it.
                const auto len = *reinterpret_cast<const ISC_USHORT*>(p);
                values.push_back(DbValue::text(
                    Win1252::decode(reinterpret_cast<const char*>(p + sizeof(ISC_USHORT)), len)));
                break;
            }
            case SQL_BOOLEAN:
                values.push_back(DbValue::boolean(*p != 0));
                break;
            default:
                // BLOB columns also end up here once a non-null value arrives, because load lists
                // them but this switch does not read them.
                throw DbError(QStringLiteral("Tipo de coluna não suportado: %1").arg(f.type),
                              QString());
        }
    }
    return values;
}
