// Field editors of the generated forms and the helpers they share with the grids.
#include "framework/ui/Editores.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/core/Settings.h"
#include "framework/core/TextoBusca.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Dicionario.h"
#include "framework/modules/CodigoDaLista.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/FormModel.h"
#include "framework/modules/MenuModel.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/FrmGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSet>
#include <QShortcut>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <functional>

namespace
{

// Holds the replacement for the way a record is chosen; empty means none. Being local to the
// function, it is built on first use, whatever the order in which other statics are built.
nEditores::TnSeletorLookup &seletor()
{
    static nEditores::TnSeletorLookup s;
    return s;
}

bool ehNumero(TnFieldType t)
{
    switch (t) {
    case TnFieldType::Integer:
    case TnFieldType::SmallInt:
    case TnFieldType::LargeInt:
    case TnFieldType::Decimal:
    case TnFieldType::Float:
        return true;
    default:
        return false;
    }
}

// A field of unknown type counts as text, so GravarTexto stores what was typed instead of trying
// to parse it.
bool ehTexto(TnFieldType t)
{
    return t == TnFieldType::String || t == TnFieldType::FixedChar || t == TnFieldType::Memo ||
           t == TnFieldType::Unknown;
}

QStringList separar(const QString &campos)
{
    return nEditores::SepararCampos(campos);
}

} // namespace

// Only yes or no is answered: the choice itself is the record `browse` stands on when the dialog
// closes, and the caller reads it from there.
bool nEditores::EscolherPorGrade(TnDMClientDataSet &browse, QWidget *parent)
{
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("nDlgConsulta"));
    dlg.setWindowTitle(browse.Recurso().Caption.isEmpty() ? QStringLiteral("Consulta") : browse.Recurso().Caption);
    auto *lay = new QVBoxLayout(&dlg);
    auto *grade = new TnFrmGrid(browse, TnFrmGrid::SomenteLeitura, &dlg);
    grade->SetSeletor(true);
    lay->addWidget(grade);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Selecionar"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    lay->addWidget(botoes);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(grade->Tabela(), &QTableView::doubleClicked, &dlg, &QDialog::accept);
    QObject::connect(grade, &TnFrmGrid::Escolhido, &dlg, &QDialog::accept);
    if (grade->Pesquisa())
        grade->Pesquisa()->setFocus(Qt::OtherFocusReason);
    else
        grade->Tabela()->setFocus(Qt::OtherFocusReason);
    // As wide as its columns and as tall as its rows, within a 1024x768 screen.
    QTableView *t = grade->Tabela();
    // The sizes are estimates kept within bounds: ten rows of 24 pixels ask for 240 + 190 = 430 in
    // height, while a list of two rows gets the minimum of 300 and a very long one stops at 700
    // and scrolls.
    int largura = t->verticalHeader()->sizeHint().width() + t->frameWidth() * 2 + 60;
    for (int c = 0; c < t->model()->columnCount(); ++c)
        largura += t->columnWidth(c);
    const int altura = t->model()->rowCount() * t->verticalHeader()->defaultSectionSize() + 190;
    dlg.resize(qBound(480, largura, 1000), qBound(300, altura, 700));
    // Accepting an empty list chooses nothing, so the caller never reads a record that is not
    // there.
    return dlg.exec() == QDialog::Accepted && !browse.nClientDataSet()->IsEmpty();
}

namespace nEditores
{

// The decimals a number shows: those of its display format ("#,##0.00" two) when it has one, else its scale.
int CasasExibicao(const TnField &field)
{
    const QString &formato = field.DisplayFormat();
    const int ponto = formato.indexOf(QLatin1Char('.'));
    if (ponto < 0)
        return field.Size();
    int casas = 0;
    // Counting ends at the first character that is neither "0" nor "#", so a suffix is left out:
    // "0.00%" has two decimals. A format without a point falls back to the field's scale.
    for (int i = ponto + 1; i < formato.size() && (formato[i] == u'0' || formato[i] == u'#'); ++i)
        ++casas;
    return casas;
}

// A bank is known by its three-digit code ("001", "033").
static bool ehCodigoBanco(const TnField &field)
{
    // The type is checked as well as the name: a text field of that name already keeps its leading
    // zeros and needs no padding.
    return field.FieldName().compare(QLatin1String("CODIGOBANCO"), Qt::CaseInsensitive) == 0 &&
           (field.DataType() == TnFieldType::Integer || field.DataType() == TnFieldType::SmallInt);
}

// The first case that applies wins, and the order matters: a list of values comes before the
// formatting by type, and a masked field before documents and decimals, whose formatting would
// show the value.
QString TextoExibicao(const TnField &field, const QVariant &value)
{
    if (nValor::IsNull(value))
        return QString();
    if (ehCodigoBanco(field) && field.Definicao().NomesValores.isEmpty())
        return TnParam::Texto(value, field.DataType()).rightJustified(3, u'0');
    const TnDefinicao &d = field.Definicao();
    if (!d.NomesValores.isEmpty()) {
        // A stored value the list does not know is shown as it is rather than as an empty text.
        const QString valor = nValor::AsString(value);
        const QString caption = d.CaptionDoValor(valor);
        return caption.isEmpty() ? valor : caption;
    }
    if (field.DataType() == TnFieldType::Blob)
        return QStringLiteral("(dados)");
    if (!d.PasswordChar.isNull())
        return QString(nValor::AsString(value).size(), d.PasswordChar);
    if (ehTexto(field.DataType()))
        if (const QString formatado = TextoDocumento(field.FieldName(), nValor::AsString(value)); !formatado.isEmpty())
            return formatado;
    // With two decimals, 1250.5 shows as "1.250,50"; a field that EhQuantidade recognises loses
    // its final zeros and shows "1.250,5".
    if (field.DataType() == TnFieldType::Decimal)
        return TextoDecimal(nValor::AsDecimal(value, field.FieldName()), CasasExibicao(field), EhQuantidade(field));
    return TnParam::Texto(value, field.DataType());
}

namespace
{
// This test and the next two expect the name in capitals; EhDocumento and TextoDocumento convert
// it before asking.
bool ehInscricao(const QString &n)
{
    return n == QLatin1String("INSCFEDERAL") || n == QLatin1String("INSCRFEDERAL") ||
           n == QLatin1String("INSCFEDERALCLIENTE");
}
bool ehCep(const QString &n)
{
    return n == QLatin1String("CEP") || n.startsWith(QLatin1String("CEPENDER"));
}
bool ehTelefone(const QString &n)
{
    // The two prefixes are refused first, since such names may contain "FONE" as well: TIPOFONE is
    // not formatted as a number.
    return !n.startsWith(QLatin1String("DDD")) && !n.startsWith(QLatin1String("TIPO")) &&
           (n.contains(QLatin1String("FONE")) || n.startsWith(QLatin1String("CELULAR")));
}
} // namespace

bool EhDocumento(const QString &campo)
{
    const QString n = campo.toUpper();
    return ehInscricao(n) || ehCep(n) || ehTelefone(n);
}

// Undoes TextoDocumento before a value is stored: in a document field "111.222.333-44" becomes
// "11122233344". The text of any other field comes back untouched.
QString SemPontuacao(const QString &campo, const QString &texto)
{
    if (!EhDocumento(campo))
        return texto;
    QString limpo;
    for (const QChar c : texto)
        if (!QStringLiteral(".-/() ").contains(c))
            limpo += c;
    // One character other than a digit left after the stripping gives back the whole original
    // text, punctuation included: "12.A4" stays "12.A4", not "12A4".
    for (const QChar c : limpo)
        if (!c.isDigit())
            return texto; // letters stay as typed for the record's own check
    return limpo;
}

// Carregar puts "R$ " before the values of such fields. The type, exactly two decimals and the
// name decide together.
bool EhDinheiro(const TnField &field)
{
    if (field.DataType() != TnFieldType::Decimal || field.Size() != 2 || !field.Definicao().NomesValores.isEmpty())
        return false;
    const QString n = field.FieldName().toUpper();
    // Tested before the words for amounts, so a name holding both kinds, such as VALORTAXA, is not
    // taken as money.
    for (const char *taxa : {"PERC", "ALIQ", "INDICE", "TAXA", "FATOR", "COTACAO"})
        if (n.contains(QLatin1String(taxa)))
            return false;
    // A name like QTDTOTAL contains TOTAL but begins as a quantity, so the last test still refuses
    // it.
    for (const char *valor : {"VALOR", "VLR", "PRECO", "SALDO", "TOTAL"})
        if (n.contains(QLatin1String(valor)))
            return !EhQuantidade(field);
    return false;
}

// An empty answer means there is no special form for this field and value; callers then show the
// text in their ordinary way. Lengths other than those tested below also end there.
QString TextoDocumento(const QString &campo, const QString &valor)
{
    const QString n = campo.toUpper();
    QString digitos;
    for (const QChar c : valor)
        if (c.isDigit())
            digitos += c;
    // Any inner character that is not a digit makes the two counts differ: "12345-678" has eight
    // digits in nine characters and is left alone. This also lets the function run again over its
    // own result.
    if (digitos.size() != valor.trimmed().size())
        return QString(); // already shown with its punctuation, or not only digits
    if (n == QLatin1String("INSCFEDERAL") || n == QLatin1String("INSCRFEDERAL") ||
        n == QLatin1String("INSCFEDERALCLIENTE")) {
        // Fourteen digits and eleven digits have their own forms: "11222333444455" becomes
        // "11.222.333/4444-55" and "11122233344" becomes "111.222.333-44".
        if (digitos.size() == 14)
            return QStringLiteral("%1.%2.%3/%4-%5")
                .arg(digitos.mid(0, 2), digitos.mid(2, 3), digitos.mid(5, 3), digitos.mid(8, 4), digitos.mid(12, 2));
        if (digitos.size() == 11)
            return QStringLiteral("%1.%2.%3-%4")
                .arg(digitos.mid(0, 3), digitos.mid(3, 3), digitos.mid(6, 3), digitos.mid(9, 2));
    }
    if (ehCep(n) && digitos.size() == 8)
        return digitos.left(5) + QLatin1Char('-') + digitos.mid(5);
    // "33334444" becomes "3333-4444", "933334444" becomes "93333-4444", and "11933334444" becomes
    // "(11) 93333-4444". Up to nine digits are taken as a number without area code.
    if (ehTelefone(n) && digitos.size() >= 8 && digitos.size() <= 11) {
        // The last four digits after a dash; a number of ten or eleven digits carries its area code.
        const QString numero = digitos.size() > 9 ? digitos.mid(2) : digitos;
        const QString fone = numero.left(numero.size() - 4) + QLatin1Char('-') + numero.right(4);
        return digitos.size() > 9 ? QStringLiteral("(%1) %2").arg(digitos.left(2), fone) : fone;
    }
    return QString();
}

// Only the beginning of the name counts, unlike the words EhDinheiro looks for anywhere in it.
bool EhQuantidade(const TnField &field)
{
    const QString n = field.FieldName().toUpper();
    return n.startsWith(QLatin1String("QTD")) || n.startsWith(QLatin1String("QUANT"));
}

QString TextoDecimal(const Decimal &valor, int casas, bool semZerosFinais)
{
    // A number of decimals outside the range Decimal accepts leaves the value in its own default
    // form.
    QString t = casas >= 0 && casas <= Decimal::MaxScale ? valor.ToString(casas) : valor.ToString();
    // The sign is set aside so that the grouping below counts digits only; otherwise "-123" would
    // turn into "-.123".
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo)
        t.remove(0, 1);
    QString inteira = t.section(QLatin1Char('.'), 0, 0);
    QString fracao = t.section(QLatin1Char('.'), 1);
    // "2.500" is left with the fraction "5"; "3.00" is left with none, and the comma is then
    // dropped too.
    if (semZerosFinais) {
        while (fracao.endsWith(QLatin1Char('0')))
            fracao.chop(1);
    }
    // Working from the right keeps the positions still to come valid: "1250000" becomes "1250.000"
    // at position 4 and "1.250.000" at position 1.
    for (int i = int(inteira.size()) - 3; i > 0; i -= 3)
        inteira.insert(i, QLatin1Char('.'));
    QString out = negativo ? QStringLiteral("-") + inteira : inteira;
    if (!fracao.isEmpty())
        out += QLatin1Char(',') + fracao;
    return out;
}

// Accepts "150326", "15032026" and "5/3/26", the last giving "05/03/2026". Anything else comes
// back trimmed, and day and month ranges are not checked: refusing a date is left to whoever
// parses the result.
QString NormalizarData(const QString &texto)
{
    const QString t = texto.trimmed();
    static const QRegularExpression soDigitos(QStringLiteral("^\\d{6}(\\d{2})?$"));
    static const QRegularExpression barras(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    QString dia, mes, ano;
    if (soDigitos.match(t).hasMatch()) {
        dia = t.mid(0, 2);
        mes = t.mid(2, 2);
        ano = t.mid(4);
    } else if (const auto m = barras.match(t); m.hasMatch()) {
        dia = m.captured(1);
        mes = m.captured(2);
        ano = m.captured(3);
    } else {
        return t;
    }
    // A year of two digits is always placed in the 2000s: "99" gives 2099.
    if (ano.size() == 2)
        ano = QStringLiteral("20") + ano;
    return QStringLiteral("%1/%2/%3")
        .arg(dia.toInt(), 2, 10, QLatin1Char('0'))
        .arg(mes.toInt(), 2, 10, QLatin1Char('0'))
        .arg(ano);
}

void GravarTexto(TnField &field, const QString &texto)
{
    // Text is stored exactly as given, without trimming or parsing; everything below concerns the
    // other types.
    if (ehTexto(field.DataType())) {
        field.SetAsString(texto);
        return;
    }
    bool ok = false;
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1String("R$")))
        t = t.mid(2).trimmed(); // an amount as shown, "R$ 1.250,50"
    // For a date with time only the part before the first space is normalised: "150326 10:30"
    // becomes "15/03/2026 10:30", and the time goes on to the parser as typed.
    if (field.DataType() == TnFieldType::Date)
        t = NormalizarData(t);
    else if (field.DataType() == TnFieldType::DateTime)
        t = NormalizarData(t.section(QLatin1Char(' '), 0, 0)) +
            (t.contains(QLatin1Char(' ')) ? QStringLiteral(" ") + t.section(QLatin1Char(' '), 1) : QString());
    // The text is read before the field is touched, so a refused one throws and leaves the old
    // value in place. The message quotes the text as typed, not the normalised one.
    const QVariant v = TnParam::LerTexto(t, field.DataType(), &ok);
    if (!ok)
        throw EnField(field.FieldName(),
                      QStringLiteral("Valor inválido para o campo \"%1\": %2").arg(field.DisplayLabel(), texto));
    field.SetValue(v);
}

// The name as given wins over the one with "T" before it, and the answer is the registered name,
// not the one passed in. Empty means that neither is registered.
QString ResolverClasse(const QString &nome)
{
    if (nome.isEmpty())
        return QString();
    if (const TnClassInfo *info = nFindClass(nome))
        return info->name;
    if (const TnClassInfo *info = nFindClass(QStringLiteral("T") + nome))
        return info->name;
    return QString();
}

// The caller owns the result and must test it: Browse treats a null one as a list that is not
// available.
std::unique_ptr<TnDMClientDataSet> CriarEntidade(const QString &nome)
{
    return nCodigoDaLista::CriarLista(nome);
}

// Blank parts are dropped and the others trimmed: "A; B;;" gives "A" and "B". Key lists compared
// by position depend on this.
QStringList SepararCampos(const QString &campos)
{
    QStringList out;
    for (const QString &c : campos.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty())
            out << c.trimmed();
    return out;
}

// Turns the current selection into a filter on the rows already in the data set. The names
// returned are those of the parameters that really took part, so one whose column the data set
// lacks can be told apart.
QStringList AplicarFiltroSelecao(TnDMClientDataSet &dm, bool somenteIgualdades)
{
    // The column is resolved to its index once, before the filter runs over the rows. "vigente" is
    // an operator of this function alone, made by the first loop and read by the filter.
    struct Condicao {
        int coluna;
        QString operador;
        QVariant valor;
    };
    TnClientDataSet *ds = dm.nClientDataSet();
    QList<Condicao> condicoes;
    QStringList aplicados;
    const TnParams &params = nSelecaoAtual().GetParams();
    // A period given as the start of a record's first valid day and the end of its last one (two fields named alike,
    // "INICIAL" and "FINAL": COMPETINICIALVALID_MAIORIGUAL with COMPETFINALVALID_MENORIGUAL) lets through the
    // records valid on some day of it: begun by the period's end and not ended before its start, an empty end being
    // no end.
    QSet<QString> vigencia;
    for (int i = 0; i < params.Count() && !somenteIgualdades; ++i) {
        const TnParam &inicio = params[i];
        const QString coluna = inicio.Coluna().toUpper();
        if (inicio.IsNull() || inicio.Operador() != QLatin1String(">=") || !coluna.contains(QLatin1String("INICIAL")))
            continue;
        const TnParam *fim = params.FindParam(
            QString(coluna).replace(QLatin1String("INICIAL"), QLatin1String("FINAL")) + QStringLiteral("_MENORIGUAL"));
        const int colInicio = ds->FieldIndex(inicio.Coluna());
        const int colFim = fim ? ds->FieldIndex(fim->Coluna()) : -1;
        // A period needs both ends and both columns. If one is missing, the parameter that is
        // there goes to the second loop and is applied as an ordinary condition.
        if (!fim || fim->IsNull() || colInicio < 0 || colFim < 0)
            continue;
        // The ends are crossed: the record's start is compared with the period's end, and its end
        // with the period's start. For a period from 01/03 to 31/03, a record valid from 10/02 to
        // 15/03 passes, and one that ended on 20/02 does not.
        condicoes.append({colInicio, QStringLiteral("<="), fim->Value()});
        condicoes.append({colFim, QStringLiteral("vigente"), inicio.Value()});
        // Kept in capitals for the second loop, which must not add the same two parameters again
        // as plain comparisons; that would ask for records lying wholly within the period.
        vigencia << inicio.Name().toUpper() << fim->Name().toUpper();
        aplicados << inicio.Name() << fim->Name();
    }
    for (int i = 0; i < params.Count(); ++i) {
        const TnParam &p = params[i];
        if (p.IsNull() || (somenteIgualdades && p.Operador() != QLatin1String("=")) ||
            vigencia.contains(p.Name().toUpper()))
            continue;
        const int col = ds->FieldIndex(p.Coluna());
        if (col < 0)
            continue;
        condicoes.append({col, p.Operador(), p.Value()});
        aplicados << p.Name();
    }
    // With nothing to apply, a filter left by an earlier selection has to be removed, or it would
    // go on hiding rows.
    if (condicoes.isEmpty()) {
        ds->SetFilter(nullptr);
        return aplicados;
    }
    // The conditions are captured by copy because the data set keeps the function and calls it
    // after this one has returned.
    ds->SetFilter([condicoes](TnClientDataSet *d) {
        for (const Condicao &c : condicoes) {
            const QVariant v = d->Fields(c.coluna)->Value();
            // Here an empty field passes, and so does one equal to the value; only a different
            // value is refused.
            if (c.operador == QLatin1String("isnull")) {
                if (!nValor::IsNull(v) && nValor::Comparar(v, c.valor) != 0)
                    return false;
                continue;
            }
            if (c.operador == QLatin1String("vigente")) {
                if (!nValor::IsNull(v) && nValor::Comparar(v, c.valor) < 0)
                    return false;
                continue;
            }
            // For the operators that remain an empty field is refused, so the comparison below
            // always has a value on both sides.
            if (nValor::IsNull(v))
                return false;
            const int cmp = nValor::Comparar(v, c.valor);
            if ((c.operador == QLatin1String(">=") && cmp < 0) || (c.operador == QLatin1String("<=") && cmp > 0) ||
                (c.operador == QLatin1String("=") && cmp != 0))
                return false;
        }
        return true;
    });
    // The record that was current may have been filtered out, so reading starts again from the
    // first one that passes.
    ds->First();
    return aplicados;
}

// Only equalities are given: a limit such as ">=" names no single value. Each pair carries the
// data set's own spelling of the field's name, and parameters without a field there are skipped.
QList<QPair<QString, QVariant>> ValoresSelecao(const TnClientDataSet &ds)
{
    QList<QPair<QString, QVariant>> out;
    const TnParams &params = nSelecaoAtual().GetParams();
    for (int i = 0; i < params.Count(); ++i) {
        const TnParam &p = params[i];
        if (p.IsNull() || p.Operador() != QLatin1String("="))
            continue;
        if (const TnField *f = ds.FindField(p.Coluna()))
            out.append({f->FieldName(), p.Value()});
    }
    return out;
}

// The former selector is handed back so that the caller can restore it afterwards.
TnSeletorLookup SetSeletorLookup(TnSeletorLookup s)
{
    TnSeletorLookup antes = std::move(seletor());
    seletor() = std::move(s);
    return antes;
}

// One line per record, in order, with the visible fields only. Values are read by row number and
// not through the current record. EscolherRegistro counts on line n being record n + 1.
QStringList LinhasRegistros(TnClientDataSet &ds)
{
    QStringList linhas;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        QStringList partes;
        for (int c = 0; c < ds.FieldCount(); ++c) {
            const TnField *f = ds.Fields(c);
            if (f->Visible())
                partes << TextoExibicao(*f, ds.ValueAt(r, c));
        }
        linhas << partes.join(QStringLiteral(" - "));
    }
    return linhas;
}

// There are three ways, in this order: the selector that was set, the dialog with a grid when
// someone can use windows, and a plain list of lines. In all of them `browse` is the place where
// the choice is left.
bool EscolherRegistro(TnDMClientDataSet &browse, QWidget *parent)
{
    if (seletor())
        return seletor()(browse, parent);
    if (!ModoTeste() && nDialogService().Interactive())
        return EscolherPorGrade(browse, parent);
    TnClientDataSet *ds = browse.nClientDataSet();
    int escolhido = -1;
    const QString caption = browse.Recurso().Caption.isEmpty() ? QStringLiteral("Consulta") : browse.Recurso().Caption;
    if (!Ndialogs::nInputQueryListBox(caption, LinhasRegistros(*ds), escolhido))
        return false;
    // The list counts from 0 and the records from 1.
    ds->SetRecNo(escolhido + 1);
    return true;
}

} // namespace nEditores

namespace
{
// Runs `acao` when one of `teclas` is pressed on the watched object, and lets the key go on.
class TnFiltroTecla : public QObject
{
  public:
    // `dono` only owns the filter; it watches nothing until installEventFilter is called with it.
    TnFiltroTecla(QObject *dono, QList<int> teclas, std::function<void()> acao)
        : QObject(dono), FTeclas(std::move(teclas)), FAcao(std::move(acao))
    {
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && FTeclas.contains(static_cast<QKeyEvent *>(e)->key()))
            FAcao();
        return false;
    }

  private:
    QList<int> FTeclas;
    std::function<void()> FAcao;
};

// Where each entry keeps its caption as a search compares it (Nutil::ChaveBusca).
constexpr int kPapelChaveBusca = Qt::UserRole + 1;

// Matches what is typed against the entries' search keys, so "sao paulo" offers "São Paulo"; the entry chosen is
// written back as its caption.
class TnCompletadorBusca : public QCompleter
{
  public:
    // Search keys are compared on both sides: completionRole reads the entries' keys, and
    // splitPath turns the typed text into one. Changing only one side would stop the matches.
    TnCompletadorBusca(QAbstractItemModel *modelo, QObject *dono) : QCompleter(modelo, dono)
    {
        setCompletionRole(kPapelChaveBusca);
        setCaseSensitivity(Qt::CaseInsensitive);
        setFilterMode(Qt::MatchContains);
        setCompletionMode(QCompleter::PopupCompletion);
    }
    // A single element keeps the typed text whole, whatever separators it has.
    QStringList splitPath(const QString &path) const override { return {Nutil::ChaveBusca(path)}; }
    // Without this the completer would write its completion role into the field, which is the
    // search key and not the caption.
    QString pathFromIndex(const QModelIndex &index) const override { return index.data(Qt::DisplayRole).toString(); }
};
} // namespace

// ---- TnEditorCampo

void TnEditorCampo::TornarPesquisavel(QComboBox *cb)
{
    // A long list is searched by any part of its captions, accents and capitals aside: typed text offers the entries
    // that contain it, and leaving the field takes the entry typed (or the only one containing it); anything else
    // puts the value back.
    cb->setEditable(true);
    // Otherwise Enter would add the typed text to the list as a new entry.
    cb->setInsertPolicy(QComboBox::NoInsert);
    // Keys go to the entries present now. One that Carregar adds later, for a value outside the
    // list, has none and is not found by typing; leaving the field then just shows its caption
    // again.
    for (int i = 0; i < cb->count(); ++i)
        cb->setItemData(i, Nutil::ChaveBusca(cb->itemText(i)), kPapelChaveBusca);
    // The combo box must already be editable here, since it takes a completer only when it has a
    // line edit.
    auto *completer = new TnCompletadorBusca(cb->model(), cb);
    cb->setCompleter(completer);
    connect(completer, qOverload<const QModelIndex &>(&QCompleter::activated), this, [this, cb](const QModelIndex &i) {
        // The index belongs to the completer's filtered model, whose rows differ from those of the
        // combo box, so the entry is found again by its key.
        const int linha = cb->findData(i.data(kPapelChaveBusca), kPapelChaveBusca);
        if (linha >= 0 && linha != cb->currentIndex())
            cb->setCurrentIndex(linha);
        MarcarETomar();
    });
    const auto tomar = [this, cb] {
        const QString chave = Nutil::ChaveBusca(cb->lineEdit()->text());
        // An emptied field takes entry 0, the null one, which clears the value. Otherwise an exact
        // key comes before any partial match, so a name that is also the beginning of a longer one
        // can still be chosen.
        int linha = chave.isEmpty() ? 0 : cb->findData(chave, kPapelChaveBusca);
        if (linha < 0) {
            // The search starts at 1 to leave out the null entry. One match is taken; a second
            // sets -2, which, like -1 for no match, leads to the old caption being put back.
            for (int i = 1; i < cb->count(); ++i)
                if (cb->itemData(i, kPapelChaveBusca).toString().contains(chave)) {
                    if (linha >= 0) { // more than one: nothing is taken
                        linha = -2;
                        break;
                    }
                    linha = i;
                }
        }
        if (linha < 0) {
            cb->lineEdit()->setText(cb->itemText(cb->currentIndex()));
            return;
        }
        // Only a different entry counts as a change. Passing through the field merely rewrites the
        // caption, for instance with its accents, and signals nothing.
        if (linha != cb->currentIndex()) {
            cb->setCurrentIndex(linha);
            MarcarETomar();
        } else {
            cb->lineEdit()->setText(cb->itemText(linha));
        }
    };
    connect(cb->lineEdit(), &QLineEdit::editingFinished, this, tomar);
    // Tab while the list of matches is open leaves the field too: what was typed (or the entry highlighted) is taken
    // first.
    auto *filtro = new TnFiltroTecla(completer->popup(), {Qt::Key_Tab, Qt::Key_Backtab}, [completer, tomar] {
        completer->popup()->hide();
        tomar();
    });
    completer->popup()->installEventFilter(filtro);
}

// The kind of control decides first and the field's type fills in, the first match winning.
// Editors changed in one act (combo box, check list, check box) send Alterado at once; single
// lines only mark themselves while typed and send it when left; memo and rich text only mark
// themselves and wait for Gravar.
TnEditorCampo::TnEditorCampo(TnDMClientDataSet &dm, TnControleCampo &controle, QWidget *parent)
    : QWidget(parent), FDm(dm), FControle(controle), FTipo(controle.tipo)
{
    setObjectName(QStringLiteral("ed") + controle.campo);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    TnField *f = Field();
    const TnFieldType tipo = f->DataType();

    if (FTipo == ntcComboBox) {
        auto *cb = new QComboBox(this);
        // The null entry has to stay first: Carregar shows index 0 for a null value, the search
        // takes it for an emptied text, and Gravar clears the field on its empty data.
        cb->addItem(QString(), QString()); // null
        for (const TnNomeValor &nv : controle.valores)
            cb->addItem(nv.caption, nv.valor);
        // Emitted only for the user's choices, so setting the index in Carregar does not come
        // through here.
        connect(cb, &QComboBox::activated, this, [this] { MarcarETomar(); });
        if (controle.valores.size() > kItensComboPesquisavel)
            TornarPesquisavel(cb);
        // The field is as wide as its column of the form, whatever its longest value: a list of long names (the
        // NFS-e systems with their cities) would widen the whole form past the screen. The open list is as wide as
        // its longest value, up to the screen.
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cb->setMinimumContentsLength(12);
        cb->view()->setMinimumWidth(qMin(cb->view()->sizeHintForColumn(0) + 24, 1000));
        FEditor = cb;
    } else if (FTipo == ntcActData || tipo == TnFieldType::Date) {
        // Typed as dd/mm/aaaa (slashes optional); what was typed stays until the field takes it.
        auto *ed = new QLineEdit(this);
        // The last argument asks for date typing even when the field's own type is not a date, as
        // may happen with ntcActData.
        nEditores::LimitarDigitacao(*ed, *f, true);
        ed->setMaximumWidth(tipo == TnFieldType::DateTime ? 170 : 110);
        // Never narrower than a whole date: a squeezed row would show "5/03/2026" for 15/03/2026.
        const QString modelo =
            tipo == TnFieldType::DateTime ? QStringLiteral("00/00/0000 00:00:00") : QStringLiteral("00/00/0000");
        ed->setMinimumWidth(qMin(ed->maximumWidth(), ed->fontMetrics().horizontalAdvance(modelo) + 18));
        connect(ed, &QLineEdit::textEdited, this, [this] { Marcar(); });
        connect(ed, &QLineEdit::editingFinished, this, [this] {
            // The signal also comes when the field is left untouched, and can come twice, on Enter
            // and on losing the focus. Once Gravar has cleared the mark, a further one does
            // nothing.
            if (FPendente)
                emit Alterado(this);
        });
        FEditor = ed;
        FCalendario = new QToolButton(this);
        FCalendario->setObjectName(QStringLiteral("cal") + controle.campo);
        FCalendario->setText(QStringLiteral("\u25BE"));
        FCalendario->setToolTip(QStringLiteral("Calendário (Alt+Baixo)"));
        // The button never takes the focus, so clicking it does not make the editor think it was
        // left.
        FCalendario->setFocusPolicy(Qt::NoFocus);
        connect(FCalendario, &QToolButton::clicked, this, [this] { AbrirCalendario(); });
    } else if (FTipo == ntcMemo || FTipo == ntcHistorio || (FTipo == ntcActBlob && tipo != TnFieldType::Blob)) {
        // The hint says how the text is written: shown in the box while it is empty, not only on hover.
        auto *memo = nEditores::CaixaDeTexto(this, controle.hint);
        // This signal comes for text set by Carregar as well; Marcar ignores it while FCarregando
        // is set.
        connect(memo, &QPlainTextEdit::textChanged, this, [this] { Marcar(); });
        FEditor = memo;
    } else if (FTipo == ntcDBRichEditJedi) {
        auto *rich = new QTextEdit(this);
        rich->setAcceptRichText(true);
        rich->setFixedHeight(120);
        rich->setTabChangesFocus(true);
        connect(rich, &QTextEdit::textChanged, this, [this] { Marcar(); });
        FEditor = rich;
    } else if (FTipo == ntcCheckListBox) {
        auto *lista = new QListWidget(this);
        for (const TnNomeValor &nv : controle.valores) {
            auto *item = new QListWidgetItem(nv.caption, lista);
            item->setData(Qt::UserRole, nv.valor);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        // Three values give 24 + 60 = 84 pixels; from seven on the height stays at 160 and the
        // list scrolls.
        lista->setFixedHeight(qMin(160, 24 + 20 * int(controle.valores.size())));
        // Connected after the items are made, so ticking them off above signals nothing. Later
        // changes by Carregar are held back by FCarregando.
        connect(lista, &QListWidget::itemChanged, this, [this] { MarcarETomar(); });
        FEditor = lista;
    } else if (tipo == TnFieldType::Boolean && FTipo == ntcEdit) {
        auto *cx = new QCheckBox(this);
        // Uses clicked rather than toggled, as setChecked in Carregar would fire the latter.
        connect(cx, &QCheckBox::clicked, this, [this] { MarcarETomar(); });
        FEditor = cx;
    } else {
        auto *ed = new QLineEdit(this);
        if (controle.maxLength > 0)
            ed->setMaxLength(controle.maxLength);
        if (!controle.passwordChar.isNull())
            ed->setEchoMode(QLineEdit::Password);
        nEditores::LimitarDigitacao(*ed, *f);
        if (nEditores::EhDocumento(f->FieldName())) {
            // Typed with or without its punctuation; shown with it once the field is left.
            const QString n = f->FieldName().toUpper();
            // The sample comes from the formatter itself: eight zeros show as "00000-000" for a
            // postal code and as "0000-0000" for a telephone.
            ed->setPlaceholderText(n.contains(QLatin1String("FEDERAL"))
                                       ? QStringLiteral("000.000.000-00 ou 00.000.000/0000-00")
                                       : nEditores::TextoDocumento(n, QStringLiteral("00000000")));
            // Connected before the handler that sends Alterado, so the text is already formatted
            // when that runs; Gravar strips it again. Setting the text from code does not emit
            // textEdited, so formatting alone marks nothing.
            connect(ed, &QLineEdit::editingFinished, this, [ed, campo = f->FieldName()] {
                const QString doc = nEditores::TextoDocumento(campo, nEditores::SemPontuacao(campo, ed->text()));
                if (!doc.isEmpty() && doc != ed->text())
                    ed->setText(doc);
            });
        }
        if (FTipo == ntcActBlob)
            ed->setReadOnly(true);
        connect(ed, &QLineEdit::textEdited, this, [this] { Marcar(); });
        connect(ed, &QLineEdit::editingFinished, this, [this] {
            if (FPendente)
                emit Alterado(this);
        });
        FEditor = ed;
    }
    FEditor->setObjectName(controle.campo);
    FEditor->setToolTip(controle.hint);
    lay->addWidget(FEditor, 1);
    // A field's row is as tall as its editor: a taller row would float a box of fixed height in the middle of it,
    // away from its caption.
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    if (FCalendario) {
        lay->addWidget(FCalendario);
        lay->addStretch(1);
    }
    // Focus given to this widget goes to the editor inside. FocarProximo relies on it: it skips
    // widgets with a proxy and reaches the inner editor instead.
    setFocusProxy(FEditor);
    // Brings the editor's keys and its gaining of focus to eventFilter below.
    FEditor->installEventFilter(this);

    // Without a lookup source there is no button, and without the button F2 and F3 are not treated
    // as a request to choose.
    if ((FTipo == ntcLink || FTipo == ntcLinkEdit) && !controle.lookupBrowse.isEmpty()) {
        FBotao = new QToolButton(this);
        FBotao->setObjectName(QStringLiteral("btn") + controle.campo);
        FBotao->setText(QStringLiteral("..."));
        FBotao->setToolTip(QStringLiteral("Consultar (F2)"));
        FBotao->setFocusPolicy(Qt::NoFocus);
        connect(FBotao, &QToolButton::clicked, this, [this] { emit PedirEscolha(this); });
        lay->addWidget(FBotao);
        if (!controle.lookupResultField.isEmpty()) {
            FResultado = new QLabel(this);
            FResultado->setObjectName(QStringLiteral("res") + controle.campo);
            FResultado->setMinimumWidth(160);
            lay->addWidget(FResultado, 2);
        }
    }
}

TnEditorCampo::~TnEditorCampo()
{
    // The base class takes the focus from the editor as it destroys it, and the editor then says it was left:
    // nothing of this field, nor of a form going with it, may run then.
    for (QObject *filho : findChildren<QObject *>()) {
        // The search goes through all levels, so the line edit inside a combo box is covered too.
        // Both steps are needed: one stops events reaching the filter, the other stops signals
        // whose receiver is this object.
        filho->removeEventFilter(this);
        disconnect(filho, nullptr, this, nullptr);
    }
}

const QString &TnEditorCampo::Campo() const
{
    return FControle.campo;
}

TnField *TnEditorCampo::Field() const
{
    return FDm.Campo(FControle.campo);
}

// Notes that the text differs from the field without telling anyone yet. Changes made by Carregar
// itself are not the user's and are ignored.
void TnEditorCampo::Marcar()
{
    if (!FCarregando)
        FPendente = true;
}

// For changes that are complete as they happen: marks and signals in one go. The mark comes first
// because Gravar does nothing without it.
void TnEditorCampo::MarcarETomar()
{
    if (FCarregando)
        return;
    FPendente = true;
    emit Alterado(this);
}

// May be called only when the editor is the check list, as the cast is not checked. Gives the
// stored values, not the captions, in the order of the list.
QStringList TnEditorCampo::ValoresMarcados() const
{
    QStringList out;
    auto *lista = static_cast<QListWidget *>(FEditor);
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            out << lista->item(i)->data(Qt::UserRole).toString();
    return out;
}

// Replaces whatever the editor shows, including typed text not yet stored, so a pending change has
// to pass through Gravar before this is called.
void TnEditorCampo::Carregar()
{
    FCarregando = true;
    const TnField *f = Field();
    // A closed data set shows as an empty field instead of having its value read.
    const QVariant v = f->DataSet()->Active() ? f->Value() : QVariant();
    if (auto *cb = qobject_cast<QComboBox *>(FEditor)) {
        int i = nValor::IsNull(v) ? 0 : cb->findData(nValor::AsString(v));
        if (i < 0) {
            // A value stored before the list offered it (or outside it) is shown as it is, and kept.
            cb->addItem(nValor::AsString(v), nValor::AsString(v));
            i = cb->count() - 1;
        }
        cb->setCurrentIndex(i);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(FEditor)) {
        memo->setPlainText(nValor::AsString(v));
    } else if (auto *rich = qobject_cast<QTextEdit *>(FEditor)) {
        // Text without markup is set as plain so that its line breaks stay; read as HTML they
        // would run together.
        const QString t = nValor::AsString(v);
        if (Qt::mightBeRichText(t))
            rich->setHtml(t);
        else
            rich->setPlainText(t);
    } else if (auto *lista = qobject_cast<QListWidget *>(FEditor)) {
        // A stored "A;C" ticks the entries whose values are A and C and unticks the others; Gravar
        // joins them again in the same form.
        const QStringList marcados = nValor::AsString(v).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (int i = 0; i < lista->count(); ++i)
            lista->item(i)->setCheckState(
                marcados.contains(lista->item(i)->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
    } else if (auto *cx = qobject_cast<QCheckBox *>(FEditor)) {
        cx->setChecked(!nValor::IsNull(v) && nValor::AsBoolean(v, f->FieldName()));
    } else if (auto *ed = qobject_cast<QLineEdit *>(FEditor)) {
        if (nValor::IsNull(v))
            ed->setText(QString());
        else if (f->DataType() == TnFieldType::Decimal && f->Definicao().NomesValores.isEmpty())
            ed->setText((nEditores::EhDinheiro(*f) ? QStringLiteral("R$ ") : QString()) +
                        nEditores::TextoDecimal(nValor::AsDecimal(v, f->FieldName()), nEditores::CasasExibicao(*f),
                                                nEditores::EhQuantidade(*f)));
        else if (const QString doc = nEditores::TextoDocumento(f->FieldName(), nValor::AsString(v)); !doc.isEmpty())
            ed->setText(doc);
        else if (nEditores::ehCodigoBanco(*f))
            ed->setText(TnParam::Texto(v, f->DataType()).rightJustified(3, u'0'));
        else
            ed->setText(TnParam::Texto(v, f->DataType()));
    }
    if (FResultado)
        FResultado->setText(TextoResultado());
    // Editor and field now agree. FCarregando goes down only after everything is shown, the result
    // label included, so no signal of the loading counts as typing.
    FPendente = false;
    FCarregando = false;
}

void TnEditorCampo::Gravar()
{
    // An untouched editor never writes back what it shows, which may be less than the field holds:
    // a stored 1.2345 shown as "1,23" stays 1.2345.
    if (!FPendente)
        return;
    TnField *f = Field();
    if (auto *cb = qobject_cast<QComboBox *>(FEditor)) {
        const QString valor = cb->currentData().toString();
        // Empty data stands for no choice and makes the field null.
        if (valor.isEmpty())
            f->Clear();
        else
            f->SetAsString(valor);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(FEditor)) {
        f->SetAsString(memo->toPlainText());
    } else if (auto *rich = qobject_cast<QTextEdit *>(FEditor)) {
        // An empty rich text still produces a whole HTML document, so emptiness is judged by the
        // plain text and stored as an empty string.
        f->SetAsString(rich->toPlainText().isEmpty() ? QString() : rich->toHtml());
    } else if (qobject_cast<QListWidget *>(FEditor)) {
        f->SetAsString(ValoresMarcados().join(QLatin1Char(';')));
    } else if (auto *cx = qobject_cast<QCheckBox *>(FEditor)) {
        f->SetAsBoolean(cx->isChecked());
    } else if (auto *ed = qobject_cast<QLineEdit *>(FEditor)) {
        // The entity gets the text first, exactly as typed. Only when it answers false is the text
        // stripped of punctuation and read according to the field's type.
        if (!FDm.DigitarTexto(f, ed->text()))
            nEditores::GravarTexto(*f, nEditores::SemPontuacao(f->FieldName(), ed->text()));
    }
    // Reached only when nothing above threw: a refused text stays pending in the editor, and the
    // next Gravar tries it again.
    FPendente = false;
}

void TnEditorCampo::MostrarAviso(const QString &texto)
{
    // The label is made at the first warning and reused afterwards, so a field that never has one
    // carries no extra widget.
    if (!FAviso) {
        FAviso = new QLabel(this);
        FAviso->setObjectName(QStringLiteral("aviso") + FControle.campo);
        FAviso->setWordWrap(true);
        FAviso->setStyleSheet(QStringLiteral("color: #b00000;"));
        layout()->addWidget(FAviso);
    }
    FAviso->setText(texto);
    FAviso->setVisible(true);
    // The tooltip repeats the warning until LimparAviso puts the hint back.
    FEditor->setToolTip(texto);
}

void TnEditorCampo::LimparAviso()
{
    if (!FAviso || !FAviso->isVisible())
        return;
    FAviso->clear();
    FAviso->setVisible(false);
    FEditor->setToolTip(FControle.hint);
}

QString TnEditorCampo::TextoRotulo() const
{
    // Record stamps get no asterisk even when required, since nobody types them.
    return FControle.required && !nCampoCarimbo(FControle.campo) ? FControle.label + QStringLiteral(" *")
                                                                 : FControle.label;
}

// `travado` locks the field on top of its own settings. Must be called again after the control's
// visibility, enabling or lookup changes, as nothing here follows them.
void TnEditorCampo::AplicarEstado(bool travado)
{
    setVisible(FControle.visible);
    FEditor->setEnabled(FControle.enabled);
    // The record stamps are the framework's: shown, never typed.
    const bool soLeitura = travado || FControle.readOnly || Field()->ReadOnly() || nCampoCarimbo(FControle.campo);
    // Text editors become read-only, which still lets their text be selected and copied. The other
    // kinds have no such state and are disabled instead.
    if (auto *ed = qobject_cast<QLineEdit *>(FEditor))
        ed->setReadOnly(soLeitura || FTipo == ntcActBlob);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(FEditor))
        memo->setReadOnly(soLeitura);
    else if (auto *rich = qobject_cast<QTextEdit *>(FEditor))
        rich->setReadOnly(soLeitura);
    else
        FEditor->setEnabled(FControle.enabled && !soLeitura);
    // A disabled button also switches off its key, since eventFilter asks isEnabled before acting
    // on F2 or F3. The calendar button works the same way.
    if (FBotao)
        FBotao->setEnabled(FControle.enabled && !soLeitura && FControle.lookupAtivo);
    if (FCalendario)
        FCalendario->setEnabled(FControle.enabled && !soLeitura);
}

void TnEditorCampo::AbrirCalendario()
{
    auto *ed = qobject_cast<QLineEdit *>(FEditor);
    // The date is put in by setText, which does not emit textEdited, so the change has to be
    // marked and signalled here.
    if (ed && !ed->isReadOnly() && nEditores::AbrirCalendario(*ed, &FCalendarioAberto))
        MarcarETomar();
}

// Returns only when the calendar is closed, and true only if a day was picked; closing it in any
// other way leaves the text alone.
bool nEditores::AbrirCalendario(QLineEdit &editor, QPointer<QMenu> *aberto)
{
    QLineEdit *ed = &editor;
    QMenu menu(ed);
    auto *cal = new QCalendarWidget(&menu);
    cal->setObjectName(QStringLiteral("nCalendario"));
    cal->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    cal->setFirstDayOfWeek(Qt::Sunday);
    bool ok = false;
    // Only the part before the first space is read, in the same forms as typing: "150326" opens
    // the calendar in March 2026. An empty or unreadable text opens it on today.
    const QVariant atual = TnParam::LerTexto(nEditores::NormalizarData(ed->text().section(QLatin1Char(' '), 0, 0)),
                                             TnFieldType::Date, &ok);
    cal->setSelectedDate(ok && !nValor::IsNull(atual) ? atual.toDate() : QDate::currentDate());
    auto *acao = new QWidgetAction(&menu);
    acao->setDefaultWidget(cal);
    menu.addAction(acao);
    bool escolhido = false;
    QObject::connect(cal, &QCalendarWidget::activated, &menu, [ed, &menu, &escolhido](const QDate &d) {
        ed->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
        escolhido = true;
        menu.close();
    });
    // A double click or Enter already activates a day; this makes a single click enough.
    QObject::connect(cal, &QCalendarWidget::clicked, cal, &QCalendarWidget::activated);
    // Lets the caller reach the menu while exec is running. It is reset afterwards because the
    // menu lives on the stack and ends with this function.
    if (aberto)
        *aberto = &menu;
    menu.exec(ed->mapToGlobal(QPoint(0, ed->height())));
    if (aberto)
        *aberto = nullptr;
    ed->setFocus(Qt::OtherFocusReason);
    return escolhido;
}

// Restricts the characters, not the value: GravarTexto still decides whether the whole text is
// valid. The first case that applies sets the pattern, and a field with free typing gets no
// validator at all.
void nEditores::LimitarDigitacao(QLineEdit &editor, const TnField &field, bool comoData)
{
    QLineEdit *ed = &editor;
    const TnFieldType tipo = field.DataType();
    // These characters are escaped before going between the brackets of the pattern, so a "-" or
    // "]" among them stands for itself.
    const QString validos = field.Definicao().CaracteresValidos;
    QString padrao;
    if (comoData || tipo == TnFieldType::Date || tipo == TnFieldType::DateTime) {
        // Typed as dd/mm/aaaa (slashes optional); what was typed stays until the field takes it.
        ed->setPlaceholderText(tipo == TnFieldType::DateTime ? QStringLiteral("dd/mm/aaaa hh:mm:ss")
                                                             : QStringLiteral("dd/mm/aaaa"));
        // Nineteen characters are the length of "dd/mm/aaaa hh:mm:ss".
        padrao = QStringLiteral("[0-9/ :]{0,19}");
    } else if (field.Definicao().DigitacaoLivre) {
        // The entity reads what was typed (a code, a name, a registration).
    } else if (!validos.isEmpty()) {
        // Codes take digits only.
        padrao = QStringLiteral("[%1]*").arg(QRegularExpression::escape(validos));
    } else if (tipo == TnFieldType::Integer || tipo == TnFieldType::SmallInt || tipo == TnFieldType::LargeInt) {
        padrao = QStringLiteral("-?[0-9]*");
    } else if (tipo == TnFieldType::Decimal || tipo == TnFieldType::Float) {
        padrao = QStringLiteral("-?[0-9.,]*");
    }
    if (!padrao.isEmpty())
        ed->setValidator(new QRegularExpressionValidator(QRegularExpression(padrao), ed));
    // A number that stands for a named value is left aligned as text.
    if (ehNumero(tipo) && field.Definicao().NomesValores.isEmpty())
        ed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QMenu *TnEditorCampo::CalendarioAberto() const
{
    return FCalendarioAberto;
}

// Returning true keeps the key from the editor; whatever is not handled here goes on to it as
// usual.
bool TnEditorCampo::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == FEditor && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Asked before the calendar, so F2 opens the lookup while its button is enabled.
        if (FBotao && FBotao->isEnabled() && (k->key() == Qt::Key_F2 || k->key() == Qt::Key_F3)) {
            emit PedirEscolha(this);
            return true;
        }
        if (FCalendario && FCalendario->isEnabled() &&
            (k->key() == Qt::Key_F2 || (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)))) {
            AbrirCalendario();
            return true;
        }
        // Enter goes on to the next field, as Tab does (a memo keeps its new lines).
        const bool multilinha = qobject_cast<QPlainTextEdit *>(FEditor) || qobject_cast<QTextEdit *>(FEditor) ||
                                qobject_cast<QListWidget *>(FEditor);
        // Enter with Ctrl is let through, so a shortcut of the window can use it.
        if (!multilinha && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            !(k->modifiers() & Qt::ControlModifier)) {
            // The line edit never sees this Enter, so its signal is sent from here, before the
            // focus moves, and the handlers for a finished text run first.
            if (auto *ed = qobject_cast<QLineEdit *>(FEditor))
                emit ed->editingFinished();
            nEditores::FocarProximo(FEditor);
            return true;
        }
    } else if (obj == FEditor && event->type() == QEvent::FocusIn) {
        emit Entrou(this);
    }
    return QWidget::eventFilter(obj, event);
}

// Creates the lookup's entity on first need and keeps it, with its rows, for later calls. May
// answer null: TextoResultado then shows nothing, and Escolher throws.
TnDMClientDataSet *TnEditorCampo::Browse()
{
    if (!FBrowseTentado) {
        // Set before the attempt, so a list that cannot be created is tried once and not at every
        // refresh.
        FBrowseTentado = true;
        // The list of a field the user may type into comes with the field's window.
        const TnListaDeEscolhaConcedida lista;
        // The local above lasts to the end of this block, so the entity is both created and opened
        // while it exists.
        FBrowse = nEditores::CriarEntidade(FControle.lookupBrowse);
        if (FBrowse)
            FBrowse->nClientDataSetOpen();
    }
    return FBrowse.get();
}

// Fills two lists matched by position: the record's key fields and the lookup's. They may still
// differ in length, and each caller deals with that itself.
void TnEditorCampo::ParesChave(QStringList &nossos, QStringList &deles) const
{
    nossos = separar(FControle.linkKeyFields);
    deles = separar(FControle.lookupKeyFields);
    if (deles.isEmpty())
        deles = nossos;
    // A lookup keyed by more fields than the field itself ("SIGLAESTADO;CODIGOMUNIC"
    // on CODIGOMUNIC): the other ones are this record's fields of the same names,
    // the field itself the last.
    if (nossos.size() < deles.size()) {
        // With CODIGOMUNIC on our side and "SIGLAESTADO;CODIGOMUNIC" on theirs, the one missing
        // name is taken from the front of their list, giving SIGLAESTADO and CODIGOMUNIC.
        QStringList completos;
        for (int i = 0; i < deles.size() - nossos.size(); ++i)
            completos << deles[i];
        completos << nossos;
        // The longer list is used only if the record has every field in it; otherwise ours stays
        // short, and TextoResultado shows nothing.
        bool todos = true;
        for (const QString &c : completos)
            todos = todos && FDm.nClientDataSet()->FindField(c);
        if (todos)
            nossos = completos;
    }
}

// Finds the description of the code in the record. Every failure, from an empty key to a missing
// row, gives an empty text and no error, since this runs whenever the field is loaded.
QString TnEditorCampo::TextoResultado()
{
    if (!FControle.lookupAtivo || FControle.lookupResultField.isEmpty())
        return QString();
    QStringList nossos, deles;
    ParesChave(nossos, deles);
    if (nossos.isEmpty() || nossos.size() != deles.size())
        return QString();
    QVariantList valores;
    for (const QString &k : nossos) {
        const TnField *f = FDm.nClientDataSet()->FindField(k);
        if (!f || f->IsNull())
            return QString();
        valores << f->Value();
    }
    // Asked for only now that every key has a value, so an unfilled field does not make the list
    // be created and opened.
    TnDMClientDataSet *b = Browse();
    if (!b)
        return QString();
    TnClientDataSet *ds = b->nClientDataSet();
    const TnField *res = ds->FindField(FControle.lookupResultField);
    if (!res)
        return QString();
    // Locate moves the current record, so a list that is not merely browsing is left where it is.
    if (ds->State() != dsBrowse)
        return QString();
    // Escolher leaves the selection's filter on these rows, and it could hide the very one looked
    // for.
    ds->SetFilter(nullptr);
    if (!ds->Locate(deles.join(QLatin1Char(';')), valores)) {
        // The rows may be narrowed by the last choice: read them all again.
        if (!b->SetFiltroExtra(QString(), {}))
            return QString();
        b->nClientDataSetOpen();
        if (!ds->Locate(deles.join(QLatin1Char(';')), valores))
            return QString();
    }
    return nEditores::TextoExibicao(*res, res->Value());
}

// True means that the record's key fields now hold the chosen row. False, for an inactive lookup
// or a cancelled choice, leaves them as they were.
bool TnEditorCampo::Escolher()
{
    if (!FControle.lookupAtivo)
        return false;
    TnDMClientDataSet *b = Browse();
    if (!b)
        throw EnException(QStringLiteral("A consulta \"%1\" não está disponível.").arg(FControle.lookupBrowse));
    QStringList nossos, deles;
    ParesChave(nossos, deles);
    QString condicao;
    QVariantList params;
    // The entity's own condition comes first. Each "?" added below must be matched by a value
    // appended to `params` in the same order.
    FDm.FiltroLookup(FControle.campo, condicao, params);
    // The other key fields already set narrow the choice (the municipalities of the state chosen).
    TnClientDataSet *ds = b->nClientDataSet();
    // The last key is left out, as it is the one being chosen: including it would offer only the
    // row already set.
    for (int i = 0; i + 1 < nossos.size() && i < deles.size(); ++i) {
        const TnField *nosso = FDm.nClientDataSet()->FindField(nossos[i]);
        if (!nosso || nosso->IsNull() || !ds->FindField(deles[i]))
            continue;
        const QString cond = QStringLiteral("%1 = ?").arg(ds->FindField(deles[i])->FieldName());
        // The parentheses keep an earlier condition whole even if it contains an "or": "A = ? or B
        // = ?" becomes "(A = ? or B = ?) and SIGLAESTADO = ?".
        condicao = condicao.isEmpty() ? cond : QStringLiteral("(%1) and %2").arg(condicao, cond);
        params << nosso->Value();
    }
    // A state chosen in the record narrows whatever lies in states (municipalities) to it.
    const QString uf = QStringLiteral("SIGLAESTADO");
    // Left out when the field is the state itself, which would offer only the current one, or when
    // the state is among the keys and so was handled by the loop.
    if (FControle.campo.compare(uf, Qt::CaseInsensitive) != 0 && !nossos.contains(uf, Qt::CaseInsensitive))
        if (const TnField *nosso = FDm.nClientDataSet()->FindField(uf);
            nosso && !nosso->IsNull() && ds->FindField(uf)) {
            condicao =
                condicao.isEmpty() ? uf + QStringLiteral(" = ?") : QStringLiteral("(%1) and %2 = ?").arg(condicao, uf);
            params << nosso->Value();
        }
    // The rows are read again only when SetFiltroExtra answers true, here as in TextoResultado.
    if (b->SetFiltroExtra(condicao, params))
        b->nClientDataSetOpen();
    // Only the selection's equalities narrow the choice; its limits and periods are not applied to
    // a lookup.
    nEditores::AplicarFiltroSelecao(*b, true);
    if (!nEditores::EscolherRegistro(*b, this))
        return false;
    // All keys are copied, not just this field's: choosing a municipality also sets the state it
    // belongs to.
    for (int i = 0; i < nossos.size() && i < deles.size(); ++i) {
        TnField *origem = ds->FindField(deles[i]);
        TnField *destino = FDm.nClientDataSet()->FindField(nossos[i]);
        if (!origem || !destino)
            throw EnException(QStringLiteral("A consulta \"%1\" não tem o campo \"%2\".")
                                  .arg(FControle.lookupBrowse, origem ? nossos[i] : deles[i]));
        destino->SetValue(origem->Value());
    }
    // The chosen value is already in the field, so text typed before the choice must not overwrite
    // it at the next Gravar. The editor is not refreshed here.
    FPendente = false;
    return true;
}

namespace
{
// Tests and runs without a user must not stop at a window; both MostrarErro and Confirmar use the
// dialog service instead.
bool comJanelas()
{
    return !ModoTeste() && nDialogService().Interactive();
}
} // namespace

void nEditores::MostrarErro(const QString &texto, QWidget *parent)
{
    if (!comJanelas()) {
        Ndialogs::nShowMessage(texto);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kalvo"), texto, QMessageBox::Ok,
                    parent ? parent->window() : QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

QPlainTextEdit *nEditores::CaixaDeTexto(QWidget *dono, const QString &dica)
{
    auto *memo = new QPlainTextEdit(dono);
    memo->setFixedHeight(80);
    memo->setPlaceholderText(dica);
    // Tab leaves the box instead of typing a tab, as in the other fields of a form.
    memo->setTabChangesFocus(true);
    return memo;
}

// First shrinks the window if needed, then moves it as little as possible. A window that already
// fits is neither resized nor moved.
void nEditores::CaberNaTela(QWidget &janela)
{
    const QScreen *tela = janela.screen() ? janela.screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    // The frame a window manager adds (title bar, borders) is left room for. Offscreen (the tests) the screen is
    // taken as the smallest one the program is made for.
    const QRect area = QGuiApplication::platformName() == QLatin1String("offscreen") ? QRect(0, 0, 1024, 768)
                                                                                     : tela->availableGeometry();
    // Offscreen this leaves 1016 by 728, so a window of 1100 by 700 becomes 1016 by 700.
    const QRect livre = area.adjusted(0, 0, -8, -40);
    const QSize tamanho = janela.size().boundedTo(livre.size());
    if (tamanho != janela.size())
        janela.resize(tamanho);
    QPoint canto = janela.pos();
    // qMax keeps the upper limit from falling below the lower one, which qBound requires. A window
    // 400 wide at x = 900 on that area moves to 1015 - 400 = 615.
    canto.setX(qBound(livre.left(), canto.x(), qMax(livre.left(), livre.right() - tamanho.width())));
    canto.setY(qBound(livre.top(), canto.y(), qMax(livre.top(), livre.bottom() - tamanho.height())));
    if (canto != janela.pos())
        janela.move(canto);
}

namespace
{
// Keeps a window's size when it is closed or hidden.
class TnGuardaTamanho : public QObject
{
  public:
    // The window owns the filter, which therefore needs no deleting and cannot outlive it.
    TnGuardaTamanho(QWidget &janela, QString chave) : QObject(&janela), FChave(std::move(chave))
    {
        janela.installEventFilter(this);
    }
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() == QEvent::Close || e->type() == QEvent::Hide) {
            const auto *w = static_cast<QWidget *>(obj);
            // Skips a widget embedded in another, a window not yet created, and the minimised and
            // maximised states, whose sizes are not the one to come back to.
            if (w->isWindow() && w->testAttribute(Qt::WA_WState_Created) && !w->isMinimized() && !w->isMaximized())
                TnSettings::Instance().SetValue(FChave, QStringLiteral("%1x%2").arg(w->width()).arg(w->height()));
        }
        return false;
    }

  private:
    QString FChave;
};
} // namespace

// Call it once the window has its default size, as a stored size replaces it. An empty class name
// neither restores nor stores anything.
void nEditores::LembrarTamanho(QWidget &janela, const QString &classe)
{
    if (classe.isEmpty())
        return;
    // The size is kept per class and user: class "TFrmX" for user 7 uses the key
    // "janelas/tfrmx-7".
    const QString chave = QStringLiteral("janelas/%1-%2").arg(classe.toLower()).arg(nDMConexao().CodigoUsuario());
    const QStringList partes = TnSettings::Instance().Value(chave).toString().split(QLatin1Char('x'));
    bool largura = false, altura = false;
    const int w = partes.value(0).toInt(&largura), h = partes.value(1).toInt(&altura);
    // Without a stored size the split gives a single empty part and the window stays as it is.
    // "900x600" is applied; unreadable numbers or a size under 200 by 120 are ignored.
    if (partes.size() == 2 && largura && altura && w >= 200 && h >= 120) {
        janela.resize(w, h);
        // The size may have been stored on a larger screen than the present one.
        CaberNaTela(janela);
    }
    new TnGuardaTamanho(janela, chave);
}

// Without windows the answer is the index of the button, and 0 is "Sim".
bool nEditores::Confirmar(const QString &texto, QWidget *parent)
{
    if (!comJanelas())
        return Ndialogs::nMessageDlg(texto, mtConfirmation, {QStringLiteral("Sim"), QStringLiteral("Não")}) == 0;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Kalvo"), texto, QMessageBox::NoButton,
                    parent ? parent->window() : QApplication::activeWindow());
    QPushButton *sim = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QPushButton *nao = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    // Enter, Esc and closing the box all mean "Não"; going ahead takes a deliberate choice.
    box.setDefaultButton(nao);
    box.setEscapeButton(nao);
    box.exec();
    return box.clickedButton() == sim;
}

QString nEditores::TextoCodigoNaoCadastrado(const QString &codigo, const QString &rotulo)
{
    return nCodigoDaLista::TextoNaoCadastrado(codigo, rotulo);
}

// Only builds the exception, with the field's name so that the error can be tied to it; throwing
// is up to the caller.
EnField nEditores::CodigoNaoCadastrado(const TnField &campo)
{
    return EnField(campo.FieldName(), TextoCodigoNaoCadastrado(campo.AsString(), campo.DisplayLabel()));
}

// The focus chain is a ring, so the walk ends when it comes back to `atual`, and the focus then
// stays where it is. Buttons made here with NoFocus are passed over, as are hidden and disabled
// widgets.
void nEditores::FocarProximo(QWidget *atual)
{
    for (QWidget *w = atual->nextInFocusChain(); w && w != atual; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy() &&
            w->window() == atual->window()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

// Builds each button in one of three kinds: a menu that depends on the focused field, a fixed
// menu, or a plain action. Whatever is chosen is handed to `executar`, which decides how it is
// run. `dono` owns the buttons, returned in the order of their definitions.
QList<QPushButton *> nEditores::BotoesClasse(QWidget *dono, QBoxLayout *barra, const QList<TnBotaoFormDef> &botoes,
                                             const std::function<void(const std::function<void()> &)> &executar,
                                             Qt::ShortcutContext contexto,
                                             const std::function<bool(const QString &, QWidget *)> &campoComFoco)
{
    QList<QPushButton *> out;
    for (const TnBotaoFormDef &b : botoes) {
        auto *tb = new QPushButton(b.Caption, dono);
        tb->setObjectName(b.Nome.isEmpty() ? QStringLiteral("btn") + b.Caption : b.Nome);
        tb->setToolTip(b.Atalho.isEmpty() ? b.Hint : QStringLiteral("%1 (%2)").arg(b.Hint, b.Atalho));
        // Essential to the menus: the field being typed keeps the focus during the click, and the
        // handlers below read it from focusWidget.
        tb->setFocusPolicy(Qt::NoFocus);
        barra->addWidget(tb);
        // Copied because the handlers run long after this loop, when `b` may no longer exist.
        const std::function<void()> fn = b.OnClick;
        const QStringList campos = b.CampoFoco.split(u';', Qt::SkipEmptyParts);
        // The field of the button's list whose editor holds `foco`; empty when none does.
        const auto campoDoFoco = [campos, campoComFoco](QWidget *foco) {
            // Without the callback no field is ever found, so a button that depends on one opens
            // no menu.
            if (campoComFoco)
                for (const QString &c : campos)
                    if (campoComFoco(c, foco))
                        return c;
            return QString();
        };
        if (b.MenuCampo) {
            const auto itensDe = b.MenuCampo;
            const auto escolher = b.OnMenuCampo;
            QObject::connect(tb, &QPushButton::clicked, dono, [dono, itensDe, escolher, executar, campoDoFoco] {
                // Field and entries are looked up at each click, so the menu always fits the field
                // focused at that moment.
                QWidget *foco = QApplication::focusWidget();
                const QString campo = campoDoFoco(foco);
                const QStringList itens = campo.isEmpty() ? QStringList() : itensDe(campo);
                if (itens.isEmpty())
                    return;
                // popup returns at once, so the menu must live on the heap and delete itself on
                // closing; for the same reason its handlers capture everything by copy.
                auto *menu = new QMenu(dono);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                for (int i = 0; i < itens.size(); ++i)
                    QObject::connect(menu->addAction(itens[i]), &QAction::triggered, dono,
                                     [executar, escolher, campo, i] {
                                         if (escolher)
                                             executar([escolher, campo, i] { escolher(campo, i); });
                                     });
                menu->popup(foco->mapToGlobal(QPoint(0, foco->height())));
            });
        } else if (!b.Menu.isEmpty()) {
            const QStringList itens = b.Menu;
            const std::function<void(int)> escolher = b.OnMenu;
            QObject::connect(tb, &QPushButton::clicked, dono, [dono, tb, itens, escolher, executar] {
                // Under the field being typed, else under the button.
                QWidget *ancora = QApplication::focusWidget() && dono->isAncestorOf(QApplication::focusWidget())
                                      ? QApplication::focusWidget()
                                      : tb;
                auto *menu = new QMenu(dono);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                for (int i = 0; i < itens.size(); ++i)
                    QObject::connect(menu->addAction(itens[i]), &QAction::triggered, dono, [executar, escolher, i] {
                        if (escolher)
                            executar([escolher, i] { escolher(i); });
                    });
                menu->popup(ancora->mapToGlobal(QPoint(0, ancora->height())));
            });
        } else {
            QObject::connect(tb, &QPushButton::clicked, dono, [executar, fn] {
                if (fn)
                    executar(fn);
            });
        }
        // A button tied to certain fields starts disabled and follows the focus from then on. One
        // without such a list, or without the callback, stays enabled.
        if (!campos.isEmpty() && campoComFoco) {
            const auto itensDe = b.MenuCampo;
            tb->setEnabled(false);
            // With the button as context, the connection ends when the button is destroyed.
            QObject::connect(qApp, &QApplication::focusChanged, tb,
                             [tb, dono, campoDoFoco, itensDe](QWidget *, QWidget *agora) {
                                 // A menu of the button takes the focus for a moment: the button stays as it was.
                                 if (qobject_cast<QMenu *>(agora))
                                     return;
                                 // Focus outside the window (or none, as when the window is being destroyed):
                                 // no field of the window is typed.
                                 if (!agora || !dono->isAncestorOf(agora)) {
                                     tb->setEnabled(false);
                                     return;
                                 }
                                 const QString campo = campoDoFoco(agora);
                                 // Having the right field in focus is not enough for a button with
                                 // a field menu: the field must also have entries to offer at that
                                 // moment.
                                 tb->setEnabled(!campo.isEmpty() && (!itensDe || !itensDe(campo).isEmpty()));
                             });
        }
        if (!b.Atalho.isEmpty()) {
            auto *sc = new QShortcut(QKeySequence(b.Atalho), dono);
            sc->setContext(contexto);
            // Going through click makes the shortcut obey the button's state: a disabled button
            // ignores it.
            QObject::connect(sc, &QShortcut::activated, tb, &QPushButton::click);
        }
        out << tb;
    }
    return out;
}

// The object name comes from the caption, so changing a caption also changes the name the button
// is found by.
QPushButton *nEditores::BotaoBarra(QWidget *dono, QBoxLayout *barra, const QString &caption, std::function<void()> fn)
{
    auto *b = new QPushButton(caption, dono);
    b->setObjectName(QStringLiteral("btn") + caption);
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QPushButton::clicked, dono, std::move(fn));
    barra->addWidget(b);
    return b;
}
