// Fields of the client dataset: column types, value conversion, the typed field classes and their definition for forms.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/data/TipoControle.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <functional>

class TnClientDataSet;

// Values are stored already converted to their field's type: integers as int
// or qint64, NUMERIC as Decimal (rounded to the column's scale when it is
// known), dates as QDate/QDateTime/QTime, text as QString, blobs as
// QByteArray; null as an invalid QVariant.
enum class TnFieldType {
    Unknown,
    Integer, // 32-bit
    SmallInt,
    LargeInt, // 64-bit
    String,
    FixedChar, // CHAR(n): trailing blanks are not kept
    Memo,
    Decimal, // exact NUMERIC
    Float,   // binary floating point: results of SQL expressions only
    Boolean,
    Date,
    Time,
    DateTime,
    Blob,
};

struct TnFieldDef {
    QString name;
    TnFieldType type = TnFieldType::Unknown;
    int size = 0;      // text length when known
    int precision = 0; // NUMERIC precision when known
    int scale = -1;    // NUMERIC scale, -1 when unknown
    QString table;     // origin table and column when the database tells them
    QString column;
};

// Conversions used by fields and by the SQL routines. `what` names the value
// in the error message (a field name, usually).
namespace nValor
{
QVariant Normalizar(const QVariant &v, const TnFieldDef &def); // to the stored form of `def`
QString AsString(const QVariant &v);
qint64 AsInt64(const QVariant &v, const QString &what);
int AsInteger(const QVariant &v, const QString &what);
Decimal AsDecimal(const QVariant &v, const QString &what);
double AsFloat(const QVariant &v, const QString &what);
QDate AsDate(const QVariant &v, const QString &what);
QDateTime AsDateTime(const QVariant &v, const QString &what);
QTime AsTime(const QVariant &v, const QString &what);
bool AsBoolean(const QVariant &v, const QString &what);
// An empty variant, a typed null (as database drivers give) or a null pointer. Inline and without calls into Qt:
// it runs for every cell compared, sorted or stored.
inline bool IsNull(const QVariant &v)
{
    const QVariant::Private &d = v.data_ptr();
    const QtPrivate::QMetaTypeInterface *tipo = d.typeInterface();
    if (d.is_null || !tipo)
        return true;
    return (tipo->flags & QMetaType::IsPointer) ? v.isNull() : false;
}

// The variant's type id, inline (QVariant::metaType() is a call into Qt).
inline int TipoId(const QVariant &v)
{
    return v.data_ptr().type().id();
}
// Equality after conversion of `b` to the kind of `a` (case-sensitive text unless told).
bool Iguais(const QVariant &a, const QVariant &b, bool caseInsensitive = false);
// Order of two stored values (negative, 0, positive): null first, numbers by
// value whatever their C++ type, dates and times in time, text by code points
// (or ignoring letter case).
int Comparar(const QVariant &a, const QVariant &b, bool caseInsensitive = false);
// The refusal of a text with a control character (Nutil::EhControle), `sujeito` naming what holds it ("O campo
// \"Série\""); empty when the text has none. Fields and parameters both refuse with it. A text of `umaLinha` holds no
// line break either (Nutil::EhQuebraLinha: CR, LF, U+2028, U+2029).
QString ProblemaControle(const QString &texto, const QString &sujeito, bool umaLinha = false);
} // namespace nValor

enum TnCharCase { ecNormal, ecUpperCase, ecLowerCase };

// What the framework's forms and the entity base need to know about a field
// beyond its type: dictionary entry, editor, lookup, value list and the names
// of the class's handlers for the field's editor.
struct TnDefinicao {
    QString Dicionario;           // data-dictionary entry: label, hint, mask, lookup
    QStringList DicListaProperty; // properties kept from the field itself instead of the dictionary
    int DadoEscala = 0;
    int DadoPrecisao = 0;
    int MaxLength = 0; // editor length; 0: the field's Size
    QString Hint;
    bool Enabled = true;
    TnCharCase CharCase = ecNormal; // applied to the stored text, whoever sets it
    QChar PasswordChar;
    bool Importar = true; // taken from import files
    // Lookup: the fields of this dataset that hold the key (joined by ";"), the
    // browse to search (class name without the leading T), its key fields, the
    // field shown, and the entity class to register a new one.
    QString LinkKeyFields;
    QString LinkLookupDataSetNome;
    QString LinkLookupKeyFields;
    QString LinkLookupResultField;
    QString LinkLookupCadastro;
    TnTipoControle TipoControle = ntcEdit;
    QStringList NomesValores;     // combo value list, one "caption=value" per line
    QString CaptionSeparador;     // group caption shown above the field
    bool AutoIncrementar = false; // next number within the rest of the key on insert
    bool Criptografar = false;    // stored enciphered
    // Names of the class's published handlers for the editor's events.
    QString OnExit;
    QString OnChange;
    QString OnEnter;
    QString CaracteresValidos;   // when set, the only characters an editor lets a person type
    bool DigitacaoLivre = false; // any character is typed: the entity's text handler (DigitarTexto) reads it
    QString OnButtonClick;

    // The value list parsed: blanks around caption and value dropped, empty
    // lines skipped. A line without "=" throws EnException naming it.
    QList<TnNomeValor> ListaNomesValores() const;
    // The caption of a stored value, empty when the list does not hold it.
    QString CaptionDoValor(const QString &valor) const;
    // Whether `property` is kept from the field's own declaration (DicListaProperty, any letter case).
    bool MantemPropriedade(const QString &property) const;
};

// A column of a client dataset; reads and writes the value of the dataset's
// current row (the edit buffer while the dataset is in edit or insert).
//
// Setting a value converts it to the field's type and checks it; a value the
// field refuses throws EnField naming the field and leaves the old value:
// - text longer than Size (string fields with Size > 0);
// - a number outside the type (SmallInt, Integer) or outside MinValue/MaxValue
//   (ConstraintErrorMessage is the message then, when set);
// - a Decimal with more integer digits than Precision - Size allows. Extra
//   decimals are not refused: the value is rounded half away from zero to the
//   field's scale (Nutil::RoundValor).
// An empty or blank text sets a non-text field to null; an empty text sets a
// text field to null too, so that Required sees it. OnValidate runs with the
// converted value before it is stored (throw to refuse it), OnChange after;
// a field's OnChange does not run again for changes its own handler makes.
class TnField
{
  public:
    TnField(TnClientDataSet *ds, int index, TnFieldDef def);
    virtual ~TnField() = default;
    TnField(const TnField &) = delete;
    TnField &operator=(const TnField &) = delete;

    const QString &FieldName() const { return FDef.name; }
    TnFieldType DataType() const { return FDef.type; }
    int Size() const { return FDef.size; } // decimal fields: the scale
    int Precision() const { return FDef.precision; }
    int Scale() const { return FDef.scale; }
    int Index() const { return FIndex; }
    const TnFieldDef &Def() const { return FDef; }
    TnClientDataSet *DataSet() const { return FDataSet; }

    // Properties of the declaration (the framework's forms read them).
    // Without a label of its own, the data dictionary's caption (of Definicao().Dicionario, else of the name).
    QString DisplayLabel() const;
    void SetDisplayLabel(const QString &v) { FDisplayLabel = v; }
    bool Required() const { return FRequired; }
    void SetRequired(bool v) { FRequired = v; }
    virtual void SetSize(int v) { FDef.size = v; }
    void SetPrecision(int v) { FDef.precision = v; }
    bool FixedChar() const { return FDef.type == TnFieldType::FixedChar; }
    const QString &DefaultExpression() const { return FDefaultExpression; }
    // A literal: 'text' (quotes doubled inside), a number, a date "yyyy-MM-dd";
    // given to the field on insert, converted as any value set.
    void SetDefaultExpression(const QString &v) { FDefaultExpression = v; }
    const QString &DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString &v) { FDisplayFormat = v; }
    const QVariant &MinValue() const { return FMinValue; } // null: no limit
    const QVariant &MaxValue() const { return FMaxValue; }
    void SetMinValue(const QVariant &v) { FMinValue = v; }
    void SetMaxValue(const QVariant &v) { FMaxValue = v; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }
    int DisplayWidth() const { return FDisplayWidth; }
    void SetDisplayWidth(int v) { FDisplayWidth = v; }
    const QString &ConstraintErrorMessage() const { return FConstraintErrorMessage; }
    void SetConstraintErrorMessage(const QString &v) { FConstraintErrorMessage = v; }
    bool ReadOnly() const { return FReadOnly; } // setting a value throws EnField
    void SetReadOnly(bool v) { FReadOnly = v; }
    TnDefinicao &Definicao() { return FDefinicao; }
    const TnDefinicao &Definicao() const { return FDefinicao; }

    // Reading.
    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsInt64() const;
    Decimal AsDecimal() const;
    double AsFloat() const; // for display and charts only
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    QTime AsTime() const;
    bool AsBoolean() const;
    // The value the current row had when it was read or last applied; null for a row inserted since.
    QVariant OldValue() const;

    // Writing: the dataset must be in edit or insert.
    void SetValue(const QVariant &v);
    void SetAsString(const QString &v) { SetValue(v); }
    void SetAsInteger(int v) { SetValue(v); }
    void SetAsInt64(qint64 v) { SetValue(v); }
    void SetAsDecimal(const Decimal &v) { SetValue(QVariant::fromValue(v)); }
    void SetAsFloat(double v) { SetValue(v); }
    void SetAsDate(const QDate &v) { SetValue(v); }
    void SetAsDateTime(const QDateTime &v) { SetValue(v); }
    void SetAsTime(const QTime &v) { SetValue(v); }
    void SetAsBoolean(bool v) { SetValue(v); }
    void Clear() { SetValue(QVariant()); }

    // The value `v` would be stored as (converted and checked; throws EnField).
    QVariant Converter(const QVariant &v) const;

    std::function<void(TnField *field, const QVariant &newValue)> OnValidate;
    std::function<void(TnField *field)> OnChange;

  protected:
    // The typed conversion and checks of the field's kind; `v` is not null.
    virtual QVariant ConverterTipo(const QVariant &v) const;
    [[noreturn]] void Recusar(const QString &message) const;
    void ChecarLimites(const Decimal &value) const;
    TnFieldDef &MutableDef() { return FDef; }

  private:
    friend class TnClientDataSet;
    TnClientDataSet *FDataSet;
    int FIndex;
    TnFieldDef FDef;
    QString FDisplayLabel;
    bool FRequired = false;
    QString FDefaultExpression;
    QString FDisplayFormat;
    QVariant FMinValue;
    QVariant FMaxValue;
    bool FVisible = true;
    int FDisplayWidth = 0;
    QString FConstraintErrorMessage;
    bool FReadOnly = false;
    TnDefinicao FDefinicao;
    bool FInChange = false;
};

// The typed fields. Each names its column type in `Kind`, used by
// TnClientDataSet::AddField<F>(name, size, precision).
class TnIntegerField : public TnField
{
  public:
    static constexpr TnFieldType Kind = TnFieldType::Integer;
    using TnField::TnField;

  protected:
    QVariant ConverterTipo(const QVariant &v) const override;
};

class TnSmallIntField : public TnIntegerField
{
  public:
    static constexpr TnFieldType Kind = TnFieldType::SmallInt;
    using TnIntegerField::TnIntegerField;

  protected:
    QVariant ConverterTipo(const QVariant &v) const override;
};

class TnLargeIntField : public TnField
{
  public:
    static constexpr TnFieldType Kind = TnFieldType::LargeInt;
    using TnField::TnField;

  protected:
    QVariant ConverterTipo(const QVariant &v) const override;
};

// VARCHAR(Size), or CHAR(Size) when FixedChar (trailing blanks dropped).
class TnStringField : public TnField
{
  public:
    static constexpr TnFieldType Kind = TnFieldType::String;
    using TnField::TnField;
    void SetFixedChar(bool v);

  protected:
    QVariant ConverterTipo(const QVariant &v) const override;
};

class TnMemoField : public TnStringField
{
  public:
    static constexpr TnFieldType Kind = TnFieldType::Memo;
    using TnStringField::TnStringField;
};

// Exact NUMERIC(Precision, Size): Size is the scale.
class TnFMTBCDField : public TnField
{
  public:
    static constexpr TnFieldType Kind = TnFieldType::Decimal;
    TnFMTBCDField(TnClientDataSet *ds, int index, TnFieldDef def);
    void SetSize(int v) override;

  protected:
    QVariant ConverterTipo(const QVariant &v) const override;
};

// Binary floating point: never for money.
class TnFloatField : public TnField
{
  public:
    static constexpr TnFieldType Kind = TnFieldType::Float;
    using TnField::TnField;

  protected:
    QVariant ConverterTipo(const QVariant &v) const override;
};

class TnBooleanField : public TnField
{
  public:
    static constexpr TnFieldType Kind = TnFieldType::Boolean;
    using TnField::TnField;
};

class TnDateField : public TnField
{
  public:
    static constexpr TnFieldType Kind = TnFieldType::Date;
    using TnField::TnField;
};

class TnTimeField : public TnField
{
  public:
    static constexpr TnFieldType Kind = TnFieldType::Time;
    using TnField::TnField;
};

class TnDateTimeField : public TnField
{
  public:
    static constexpr TnFieldType Kind = TnFieldType::DateTime;
    using TnField::TnField;
};

// A timestamp column (the form the database's timestamps are read into).
class TnSQLTimeStampField : public TnDateTimeField
{
  public:
    using TnDateTimeField::TnDateTimeField;
};

class TnBlobField : public TnField
{
  public:
    static constexpr TnFieldType Kind = TnFieldType::Blob;
    using TnField::TnField;
};
