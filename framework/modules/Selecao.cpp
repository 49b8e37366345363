// The selection parameters, the selection dialog's model and the host's selection data module.
#include "framework/modules/Selecao.h"

#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Hooks.h"
#include "framework/core/Nutil.h"

#include <QPointer>
#include <QRegularExpression>
#include <limits>

namespace
{

// The end of a parameter's name chooses its comparison: DATA_MAIORIGUAL filters the column DATA
// with ">=". Coluna and Operador must recognise the same suffixes, or a condition would name a
// column with the suffix still on it.
const QString SufixoMaiorIgual = QStringLiteral("_MAIORIGUAL");
const QString SufixoMenorIgual = QStringLiteral("_MENORIGUAL");
const QString SufixoIsNull = QStringLiteral("_ISNULL");

// Splits a list of names at ";", trimming each and dropping blanks and repeats in any letter case.
// The first spelling and the order stay: "A; b;;a" gives A and b.
QStringList nomes(const QString &list)
{
    QStringList out;
    for (const QString &n : Nutil::StrToStrArray(list, QStringLiteral(";"), Qt::SkipEmptyParts)) {
        const QString t = n.trimmed();
        if (!t.isEmpty() && !out.contains(t, Qt::CaseInsensitive))
            out.append(t);
    }
    return out;
}

// Unknown counts as text, so a string put into an untyped parameter is kept as it is and not
// parsed.
bool isText(TnFieldType t)
{
    return t == TnFieldType::String || t == TnFieldType::FixedChar || t == TnFieldType::Memo ||
           t == TnFieldType::Unknown;
}

// Digits with an optional sign.
std::optional<qint64> lerInteiro(const QString &t)
{
    // The pattern lets 19 digits through, and some of those exceed 64 bits: 9999999999999999999
    // matches but fails in toLongLong, so it is refused too.
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d{1,19}$"));
    if (!re.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// "1.234,50" / "1234,50" (decimal comma, dots grouping) or "1234.50" (canonical).
std::optional<Decimal> lerDecimal(QString t)
{
    // A comma marks the local form: "1.234,50" becomes "1234.50", and "1234," becomes "1234" once
    // the bare point is cut. Without a comma the text goes on unchanged, so the dot in "1.234" is
    // a decimal point and not a grouping mark.
    if (t.contains(QLatin1Char(','))) {
        static const QRegularExpression re(QStringLiteral("^[+-]?(\\d{1,3}(\\.\\d{3})+|\\d+),\\d*$"));
        if (!re.match(t).hasMatch())
            return std::nullopt;
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return Decimal::TryParse(t);
}

// Takes day/month/year or year-month-day. The patterns check only the shape; QDate checks the
// calendar, so 31/02/2024 matches and is still refused. Text of neither shape leaves the date
// invalid and gets the same answer.
std::optional<QDate> lerData(const QString &t)
{
    static const QRegularExpression br(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    QDate d;
    if (const auto m = br.match(t); m.hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if (const auto m2 = iso.match(t); m2.hasMatch())
        d = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

std::optional<QTime> lerHora(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // Missing seconds count as zero, and QTime refuses values out of range, such as 24:00 or
    // 10:75.
    const QTime h(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    return h.isValid() ? std::optional<QTime>(h) : std::nullopt;
}

std::optional<QDateTime> lerDataHora(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^(\\S+)(?:[ T]+(\\S+))?$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const auto d = lerData(m.captured(1));
    if (!d)
        return std::nullopt;
    // A date alone stands for the start of that day. In an upper bound on a date and time column,
    // it therefore leaves out the rest of the day.
    if (m.captured(2).isEmpty())
        return d->startOfDay();
    const auto h = lerHora(m.captured(2));
    return h ? std::optional<QDateTime>(QDateTime(*d, *h)) : std::nullopt;
}

std::optional<bool> lerBooleano(const QString &t)
{
    static const QStringList sim = {QStringLiteral("1"),         QStringLiteral("S"),    QStringLiteral("SIM"),
                                    QStringLiteral("T"),         QStringLiteral("TRUE"), QStringLiteral("V"),
                                    QStringLiteral("VERDADEIRO")};
    static const QStringList nao = {QStringLiteral("0"),    QStringLiteral("N"), QStringLiteral("NAO"),
                                    QStringLiteral("NÃO"),  QStringLiteral("F"), QStringLiteral("FALSE"),
                                    QStringLiteral("FALSO")};
    const QString u = t.toUpper();
    if (sim.contains(u))
        return true;
    if (nao.contains(u))
        return false;
    // Any other word is unreadable rather than false, so LerTexto reports an error instead of
    // guessing.
    return std::nullopt;
}

bool identificador(const QString &column)
{
    // Accepts one name or two joined by a dot, such as T.DATA. A space, quote or parenthesis
    // between the characters fails the match, so an expression cannot stand in for a column.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(column).hasMatch();
}

} // namespace

// ---------------------------------------------------------------- TnParam

QString TnParam::Texto(const QVariant &value, TnFieldType type)
{
    // Null becomes empty text, and LerTexto turns empty text back into null, so an empty edit box
    // and an unset parameter are the same thing.
    if (nValor::IsNull(value))
        return QString();
    switch (type) {
    case TnFieldType::Integer:
    case TnFieldType::SmallInt:
    case TnFieldType::LargeInt:
        return QString::number(nValor::AsInt64(value, QString()));
    case TnFieldType::Decimal:
        return nValor::AsDecimal(value, QString()).ToString().replace(QLatin1Char('.'), QLatin1Char(','));
    case TnFieldType::Float:
        // Fifteen significant digits hide the binary remainder of a double: 0.1 shows as "0,1" and
        // not as 0,10000000000000001.
        return QString::number(nValor::AsFloat(value, QString()), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case TnFieldType::Date:
        return nValor::AsDate(value, QString()).toString(QStringLiteral("dd/MM/yyyy"));
    case TnFieldType::DateTime:
        return nValor::AsDateTime(value, QString()).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case TnFieldType::Time:
        return nValor::AsTime(value, QString()).toString(QStringLiteral("HH:mm:ss"));
    case TnFieldType::Boolean:
        return nValor::AsBoolean(value, QString()) ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return nValor::AsString(value);
    }
}

// The inverse of Texto. A null result has two meanings, told apart only by ok: true for blank
// text, false for text the type cannot read. Callers must test ok before they use the value.
QVariant TnParam::LerTexto(const QString &text, TnFieldType type, bool *ok)
{
    bool dummy = false;
    bool &good = ok ? *ok : dummy;
    good = true;
    // The trimmed copy serves the blank test and the parsed types. The text and blob cases return
    // the original with its leading spaces, though text of spaces alone is already null by then.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    switch (type) {
    case TnFieldType::Integer:
    case TnFieldType::SmallInt: {
        const auto v = lerInteiro(t);
        // The number is read as 64 bits and then checked against int, so 3000000000 is refused
        // here and not cut down by the cast. LargeInt accepts it.
        if (v && *v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max())
            return int(*v);
        break;
    }
    case TnFieldType::LargeInt:
        if (const auto v = lerInteiro(t))
            return *v;
        break;
    case TnFieldType::Decimal:
        if (const auto v = lerDecimal(t))
            return QVariant::fromValue(*v);
        break;
    case TnFieldType::Float:
        if (const auto v = lerDecimal(t))
            return v->ToDouble();
        break;
    case TnFieldType::Date:
        if (const auto v = lerData(t))
            return *v;
        break;
    case TnFieldType::DateTime:
        if (const auto v = lerDataHora(t))
            return *v;
        break;
    case TnFieldType::Time:
        if (const auto v = lerHora(t))
            return *v;
        break;
    case TnFieldType::Boolean:
        if (const auto v = lerBooleano(t))
            return *v;
        break;
    case TnFieldType::Blob:
        return text.toUtf8();
    case TnFieldType::FixedChar: {
        QString r = text;
        while (r.endsWith(QLatin1Char(' ')))
            r.chop(1);
        return r;
    }
    default:
        return text;
    }
    // Reached only by the cases that break after a failed read; each successful case has returned
    // by now.
    good = false;
    return QVariant();
}

void TnParam::SetValue(const QVariant &value)
{
    if (nValor::IsNull(value)) {
        FValue = QVariant();
        return;
    }
    // A string meant for a number, date or other parsed type takes the same path as typed text, so
    // "1.234,50" works for a Decimal and unreadable text throws, leaving the old value in place.
    if (value.metaType() == QMetaType::fromType<QString>() && !isText(FDataType)) {
        SetAsString(value.toString());
        return;
    }
    if (FDataType == TnFieldType::Unknown) {
        FValue = value;
        return;
    }
    TnFieldDef def;
    def.name = FName;
    def.type = FDataType;
    FValue = nValor::Normalizar(value, def);
}

// Changes the type and carries the value over to it. If the value does not fit the new type, both
// type and value go back to what they were and the exception goes on to the caller.
void TnParam::SetDataType(TnFieldType type)
{
    if (type == FDataType)
        return;
    const TnFieldType before = FDataType;
    const QVariant old = FValue;
    // The new type must be in place first, because SetValue converts according to FDataType. The
    // old type is still needed to write the old value as text.
    FDataType = type;
    if (nValor::IsNull(old))
        return;
    try {
        // Into text through the text form, so a date reads as the dialog shows it.
        SetValue(isText(type) ? QVariant(Texto(old, before)) : old);
    } catch (...) {
        FDataType = before;
        FValue = old;
        throw;
    }
}

bool TnParam::IsNull() const
{
    if (nValor::IsNull(FValue))
        return true;
    // Empty text counts as not set, so a text parameter left blank adds no condition and fails a
    // required check.
    return FValue.metaType() == QMetaType::fromType<QString>() && FValue.toString().isEmpty();
}

QString TnParam::AsString() const
{
    return Texto(FValue, FDataType);
}

void TnParam::SetAsString(const QString &text)
{
    // Blank text reads as null with ok true, so it clears the parameter and does not throw.
    bool ok = false;
    const QVariant v = LerTexto(text, FDataType, &ok);
    if (!ok)
        throw EnException(QStringLiteral("O valor \"%1\" não serve para o parâmetro %2.").arg(text, Caption()));
    FValue = v;
}

int TnParam::AsInteger() const
{
    return nValor::AsInteger(FValue, FName);
}

qint64 TnParam::AsLargeInt() const
{
    return nValor::AsInt64(FValue, FName);
}

Decimal TnParam::AsDecimal() const
{
    return nValor::AsDecimal(FValue, FName);
}

QDate TnParam::AsDate() const
{
    return nValor::AsDate(FValue, FName);
}

QDateTime TnParam::AsDateTime() const
{
    return nValor::AsDateTime(FValue, FName);
}

bool TnParam::AsBoolean() const
{
    return nValor::AsBoolean(FValue, FName);
}

QString TnParam::Coluna() const
{
    for (const QString &s : {SufixoMaiorIgual, SufixoMenorIgual, SufixoIsNull})
        if (FName.endsWith(s, Qt::CaseInsensitive))
            return FName.left(FName.size() - s.size());
    return FName;
}

QString TnParam::Operador() const
{
    if (FName.endsWith(SufixoMaiorIgual, Qt::CaseInsensitive))
        return QStringLiteral(">=");
    if (FName.endsWith(SufixoMenorIgual, Qt::CaseInsensitive))
        return QStringLiteral("<=");
    if (FName.endsWith(SufixoIsNull, Qt::CaseInsensitive))
        return QStringLiteral("isnull");
    return QStringLiteral("=");
}

// Builds one condition and appends its value to binds. An unset parameter gives empty text and no
// bind, so the caller must leave it out of the statement. A column passed in replaces only the
// name; the operator still comes from the parameter's own name.
QString TnParam::CondicaoSQL(QVariantList &binds, const QString &column) const
{
    if (IsNull())
        return QString();
    const QString col = column.isEmpty() ? Coluna() : column;
    // Column names come from code; refuse anything else rather than put it into the statement.
    if (!identificador(col))
        throw EnException(QStringLiteral("Coluna inválida para o parâmetro %1: \"%2\".").arg(FName, col));
    const QString op = Operador();
    // Appended only after the column check, so a refusal leaves binds untouched. Each form below
    // holds exactly one "?", so conditions must be joined in the order they were built for the
    // values to match their places.
    binds.append(FValue);
    // This form also lets through rows with no value: X_ISNULL set to 5 gives "(X = ? or X is
    // null)". The parentheses keep the "or" apart from conditions joined around it.
    if (op == QLatin1String("isnull"))
        return QStringLiteral("(%1 = ? or %1 is null)").arg(col);
    return col + QLatin1Char(' ') + op + QStringLiteral(" ?");
}

// ---------------------------------------------------------------- TnParams

int TnParams::IndexOf(const QString &name) const
{
    // Only the name looked for is trimmed, not the stored ones, which is why CreateParam trims
    // before it adds.
    const QString n = name.trimmed();
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i].Name().compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TnParam *TnParams::FindParam(const QString &name)
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &FItems[i];
}

const TnParam *TnParams::FindParam(const QString &name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &FItems[i];
}

// Throws for an unknown name, where FindParam answers nullptr. The reference goes into the list,
// so do not hold it across an add or a delete.
TnParam &TnParams::ParamByName(const QString &name)
{
    if (TnParam *p = FindParam(name))
        return *p;
    throw EnException(QStringLiteral("Parâmetro de seleção \"%1\" não encontrado.").arg(name));
}

const TnParam &TnParams::ParamByName(const QString &name) const
{
    return const_cast<TnParams *>(this)->ParamByName(name);
}

TnParam &TnParams::CreateParam(TnFieldType type, const QString &name)
{
    return AddParam(TnParam(name.trimmed(), type));
}

TnParam &TnParams::AddParam(const TnParam &param)
{
    if (param.Name().trimmed().isEmpty())
        throw EnException(QStringLiteral("Parâmetro de seleção sem nome."));
    // Names must be unique in any letter case, because lookups stop at the first match and a
    // second entry could not be reached by name.
    if (IndexOf(param.Name()) >= 0)
        throw EnException(QStringLiteral("Parâmetro de seleção \"%1\" repetido.").arg(param.Name()));
    FItems.append(param);
    return FItems.last();
}

void TnParams::Delete(int index)
{
    if (index < 0 || index >= FItems.size())
        throw EnException(QStringLiteral("Parâmetro de seleção %1 fora da lista.").arg(index));
    FItems.removeAt(index);
}

bool TnParams::Remove(const QString &name)
{
    const int i = IndexOf(name);
    if (i < 0)
        return false;
    FItems.removeAt(i);
    return true;
}

QStringList TnParams::Names() const
{
    QStringList out;
    for (const TnParam &p : FItems)
        out.append(p.Name());
    return out;
}

QVariant TnParams::Value(const QString &name) const
{
    // Reading an unknown name gives null, while SetValue throws for it.
    const TnParam *p = FindParam(name);
    return p ? p->Value() : QVariant();
}

void TnParams::SetValue(const QString &name, const QVariant &value)
{
    ParamByName(name).SetValue(value);
}

bool TnParams::Definido(const QString &name) const
{
    const TnParam *p = FindParam(name);
    return p && !p->IsNull();
}

QStringList TnSelecao::NaoDefinidos(const QString &verificaSelecao) const
{
    QStringList out;
    // A name the list does not have counts as not set, so it is reported along with the blank
    // ones.
    for (const QString &n : nomes(verificaSelecao))
        if (!FParams.Definido(n))
            out.append(n);
    return out;
}

// ---------------------------------------------------------------- TnSelecaoForm

TnSelecaoForm::TnCampo *TnSelecaoForm::FindCampo(const QString &name)
{
    for (TnCampo &c : FCampos)
        if (c.nome.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

void TnSelecaoForm::SetTexto(const QString &name, const QString &texto)
{
    TnCampo *c = FindCampo(name);
    if (!c)
        throw EnException(QStringLiteral("A seleção não mostra o parâmetro \"%1\".").arg(name));
    c->texto = texto;
}

QString TnSelecaoForm::Texto(const QString &name) const
{
    const TnCampo *c = const_cast<TnSelecaoForm *>(this)->FindCampo(name);
    return c ? c->texto : QString();
}

bool TnSelecaoForm::SetFocus(int index)
{
    if (index < 0 || index >= FCampos.size() || !FCampos[index].podeFocar)
        return false;
    FFocado = index;
    return true;
}

// Asks the owner whether the form may close with this result. A refusal, by canClose or by
// exception, puts the result back to mrNone and leaves the form open, so the user can correct the
// text and try again. Once closed, further calls answer true and keep the first result.
bool TnSelecaoForm::Fechar(int modalResult)
{
    if (FFechado)
        return true;
    FMensagem.clear();
    // Set before the question, because FormCloseQuery reads ModalResult to see whether this is a
    // confirmation.
    FModalResult = modalResult;
    bool canClose = true;
    try {
        if (FOwner)
            FOwner->FormCloseQuery(this, canClose);
    } catch (const EnField &e) {
        FMensagem = e.Message();
        // The exception names the field at fault, so the focus moves there if that field can take
        // it; otherwise the focus stays where it was.
        for (int i = 0; i < FCampos.size(); ++i)
            if (FCampos[i].nome.compare(e.FieldName(), Qt::CaseInsensitive) == 0)
                SetFocus(i);
        canClose = false;
    } catch (const EnException &e) {
        FMensagem = e.Message();
        canClose = false;
    }
    if (!canClose) {
        FModalResult = mrNone;
        return false;
    }
    FFechado = true;
    return true;
}

// ---------------------------------------------------------------- TnDMSelecao

namespace
{

struct SelecaoState {
    TnSelecaoDialogo dialogo;
    QPointer<TnDMSelecao> obj;
    int host = -1;
    // Compared in nLiberarSelecaoDoModulo when a module is unloaded; it holds "framework" when no
    // factory made the object.
    QString module; // who made the object: its code must outlive it
};

SelecaoState &state()
{
    // Allocated once and never deleted, so it can still be used while other static objects are
    // being destroyed at exit.
    static SelecaoState *s = new SelecaoState;
    return *s;
}

} // namespace

TnSelecaoDialogo nSetSelecaoDialogo(TnSelecaoDialogo dialogo)
{
    // Answers the former dialog, so a caller that replaces it for a while can put it back.
    TnSelecaoDialogo old = std::move(state().dialogo);
    state().dialogo = std::move(dialogo);
    return old;
}

bool TnDMSelecao::Atualizar(TnSelecaoForm *, const QString &paramAlterados)
{
    const QStringList list = nomes(paramAlterados);
    if (list.isEmpty())
        return false;
    emit SelecaoAtualizada(list);
    return true;
}

void TnDMSelecao::FormCloseQuery(TnSelecaoForm *frm, bool &canClose)
{
    // Only a confirmation is checked; a cancel closes whatever the fields hold.
    if (!canClose || !frm || frm->ModalResult() != TnSelecaoForm::mrOk)
        return;
    for (const TnSelecaoForm::TnCampo &c : frm->Campos()) {
        bool ok = false;
        const QVariant v = TnParam::LerTexto(c.texto, c.tipo, &ok);
        // Problems are thrown rather than returned through canClose, because Fechar takes the
        // message and the field to focus from the exception. The first bad field ends the check.
        if (!ok)
            throw EnField(c.nome, QStringLiteral("Valor inválido para %1: \"%2\".").arg(c.caption, c.texto));
        if (c.obrigatorio && nValor::IsNull(v))
            throw EnField(c.nome, QStringLiteral("Informe %1.").arg(c.caption));
    }
}

// Shows the parameters in the dialog and, if confirmed, stores what was typed. Answers false when
// the user gives up, with no parameter changed.
bool TnDMSelecao::ShowSelecionar(const QString &verificaSelecao)
{
    if (!state().dialogo)
        throw EnException(QStringLiteral("Não há diálogo para mostrar a seleção."));
    const QStringList required = nomes(verificaSelecao);
    TnSelecaoForm form(this);
    form.SetCaption(QStringLiteral("Seleção"));
    const int limite = QuantidadeDeParametrosMostrar();
    int visiveis = 0;
    TnParams &params = GetParams();
    for (int i = 0; i < params.Count(); ++i) {
        const TnParam &p = params[i];
        // The limit counts visible parameters, including those left out. With a limit of 2 and A,
        // B and C visible, C is skipped unless it is required. A required parameter is shown even
        // when hidden or past the limit, since otherwise the user could not fill it.
        const bool dentro = p.Visible() && visiveis < limite;
        if (p.Visible())
            ++visiveis;
        const bool obrigatorio = p.Obrigatorio() || required.contains(p.Name(), Qt::CaseInsensitive);
        if (!dentro && !obrigatorio)
            continue;
        form.Campos().append(
            TnSelecaoForm::TnCampo{p.Name(), p.Caption(), p.DataType(), p.AsString(), obrigatorio, true});
    }
    form.SetFocus(0);

    state().dialogo(form);
    // The dialog must close the form through Fechar before it returns; a form left open counts as
    // cancelled.
    if (!form.Fechado() || form.ModalResult() != TnSelecaoForm::mrOk)
        return false;

    // Every text is read before any parameter changes, so a refusal leaves the selection whole.
    QList<QVariant> values;
    QStringList shown;
    for (const TnSelecaoForm::TnCampo &c : form.Campos()) {
        bool ok = false;
        values.append(TnParam::LerTexto(c.texto, c.tipo, &ok));
        if (!ok)
            throw EnField(c.nome, QStringLiteral("Valor inválido para %1: \"%2\".").arg(c.caption, c.texto));
        shown.append(c.nome);
    }
    // The name is looked up again because the dialog ran in between; a parameter no longer in the
    // list is passed over.
    for (int i = 0; i < shown.size(); ++i)
        if (TnParam *p = params.FindParam(shown[i]))
            p->SetValue(values[i]);

    // The signal goes out before DepoisConfirmacao publishes the global values, so a directly
    // connected listener should read the parameters and not the globals.
    Atualizar(&form, shown.join(QLatin1Char(';')));
    DepoisConfirmacao(&form);
    CarregarExternalVal(&form);
    return true;
}

void TnDMSelecao::DepoisConfirmacao(TnSelecaoForm *)
{
    PublicarValoresGlobais();
}

int TnDMSelecao::QuantidadeDeParametrosMostrar()
{
    return GetParams().Count();
}

void TnDMSelecao::CarregarExternalVal(TnSelecaoForm *) {}

void TnDMSelecao::PublicarValoresGlobais()
{
    TnValueList &values = nDMDBXDataModel().Values;
    const TnParams &params = GetParams();
    for (int i = 0; i < params.Count(); ++i) {
        // Each parameter is published as text under four names: EMPRESA gives gEMPRESA, pEMPRESA,
        // pEMPRESA_Pad and gEMPRESAAtiva. An unset one is published as empty text, which replaces
        // its former value.
        const QString &n = params[i].Name();
        const QVariant text(params[i].AsString());
        values.SetValue(QLatin1Char('g') + n, text);
        values.SetValue(QLatin1Char('p') + n, text);
        values.SetValue(QLatin1Char('p') + n + QStringLiteral("_Pad"), text);
        values.SetValue(QLatin1Char('g') + n + QStringLiteral("Ativa"), text);
    }
}

void TnDMSelecao::CarregarDataPeridoAtivo(const QVariant &data)
{
    if (data.metaType() == QMetaType::fromType<QDate>()) {
        FDataPeriodoAtivo = data.toDate();
    } else if (data.metaType() == QMetaType::fromType<QDateTime>()) {
        FDataPeriodoAtivo = data.toDateTime().date();
    } else {
        bool ok = false;
        // Text that is blank or not a date leaves an invalid date here and raises no error.
        FDataPeriodoAtivo = TnParam::LerTexto(data.toString(), TnFieldType::Date, &ok).toDate();
    }
}

bool TnDMSelecao::VerificarSelecao(const QString &verificaSelecao)
{
    // The dialog appears only when something is missing, so a complete selection passes without
    // asking the user.
    if (nSelecao.NaoDefinidos(verificaSelecao).isEmpty())
        return true;
    if (!ShowSelecionar(verificaSelecao))
        return false;
    // Checked again after the confirmation, because a required name that is not in the parameter
    // list has no field to fill and would still be missing. False means the user gave up; the
    // exception means the selection cannot meet the request.
    const QStringList faltam = nSelecao.NaoDefinidos(verificaSelecao);
    if (!faltam.isEmpty())
        throw EnException(
            QStringLiteral("Parâmetros de seleção não informados: %1.").arg(faltam.join(QStringLiteral(", "))));
    return true;
}

// ---------------------------------------------------------------- the host's selection

TnDMSelecao &nDMSelecao()
{
    SelecaoState &s = state();
    const int host = nHostModule();
    // One selection object exists at a time, for the current host. When the host changes, the old
    // object is deleted and its parameters go with it, so do not keep the reference answered here.
    if (s.obj && s.host != host)
        nLiberarSelecao();
    if (!s.obj) {
        TnComponent *made = nullptr;
        QString module = QStringLiteral("framework");
        if (const TnSelecaoClassFactory factory = FnDMSelecaoClass().Get(host)) {
            made = factory();
            module = FnDMSelecaoClass().Owner(host);
        } else {
            made = new TnDMSelecao;
        }
        // A factory may answer any component. One of another class, or none, is refused, and what
        // was made is deleted first.
        auto *sel = dynamic_cast<TnDMSelecao *>(made);
        if (!sel) {
            delete made;
            throw EnException(QStringLiteral("A classe de seleção do módulo %1 (programa %2) não é uma seleção.")
                                  .arg(module)
                                  .arg(host));
        }
        try {
            sel->DataModuleCreate();
        } catch (...) {
            delete sel;
            throw;
        }
        // Recorded only after DataModuleCreate succeeds, so a failure there leaves no half-made
        // object behind and the next call starts again.
        s.obj = sel;
        s.host = host;
        s.module = module;
    }
    return *s.obj;
}

TnSelecao &nSelecaoAtual()
{
    return nDMSelecao().nSelecao;
}

bool nVerificarSelecao(const QString &verificaSelecao)
{
    // With no names to check, the answer comes without creating the selection object.
    if (nomes(verificaSelecao).isEmpty())
        return true;
    return nDMSelecao().VerificarSelecao(verificaSelecao);
}

void nLiberarSelecao()
{
    SelecaoState &s = state();
    delete s.obj.data();
    s.obj = nullptr;
    s.host = -1;
    s.module.clear();
}

namespace
{
// The selection object made by a module's factory must not outlive its code.
const bool gLiberarAoDescarregar = [] {
    // The constant exists so that this registration runs during static initialisation, before
    // anyone asks for the selection.
    nAoDescarregarModulo(QStringLiteral("selecao"), &nLiberarSelecaoDoModulo);
    return true;
}();
} // namespace

void nLiberarSelecaoDoModulo(const QString &module)
{
    // Only the module that made the object triggers the release; unloading another one leaves the
    // selection in place.
    if (state().obj && state().module.compare(module, Qt::CaseInsensitive) == 0)
        nLiberarSelecao();
}
