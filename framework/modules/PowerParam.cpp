// Process bases: the parameter panel model, TnDMPowerParam and its variants, the standard run.
#include "framework/modules/PowerParam.h"

#include "framework/core/Nutil.h"

#include "framework/modules/ConclusaoAnteriores.h"
#include "framework/modules/MenuModel.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Mensagens.h"
#include "framework/core/Settings.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLDataSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>

namespace
{

// A date parameter keeps its value in this form whatever form was typed, so equal dates compare
// equal as text; GetText turns it into the next form for display.
const QString kDataIso = QStringLiteral("yyyy-MM-dd");
const QString kDataBr = QStringLiteral("dd/MM/yyyy");
constexpr qint64 kTamanhoMaximoArquivo = 1024 * 1024; // parameter files are a few lines

// A letter or underscore first, then letters, digits and underscores, ASCII only. So an alias
// never contains "=" nor starts with "[", "#" or ";", and a line "alias=valor" of a parameter file
// splits at the right place and is not taken for a header or a remark.
bool aliasValido(const QString &alias)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(alias).hasMatch();
}

// "yyyy-MM-dd" or "d/M/yyyy" (four-digit years only: no century is guessed), from
// 01/01/1900 to 31/12/2099; anything else is no date.
QDate lerData(const QString &texto)
{
    const QString t = texto.trimmed();
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression br(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4}$"));
    QDate d;
    if (iso.match(t).hasMatch())
        d = QDate::fromString(t, kDataIso);
    else if (br.match(t).hasMatch())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    // The patterns only check the digits; an impossible day such as 31/02/2024 fails in fromString
    // and ends here as an invalid date, like one outside the years.
    return d.isValid() && d.year() >= 1900 && d.year() <= 2099 ? d : QDate();
}

bool ehData(const TnpqParamDef &d)
{
    return d.CtrlType == ntcActData;
}

bool ehLista(const TnpqParamDef &d)
{
    return d.CtrlType == ntcComboBox;
}

// Tells a field that holds one office, by its lookup list or its dictionary entry. A field of
// several codes is left out because its text is a list such as "1;5", which ValidarParametros
// could not read as one number.
bool ehEscritorio(const TnpqParamDef &d)
{
    if (d.ConsultMultSelect)
        return false;
    // The list may be named with or without a leading "T": "TnMobDCEscritorio" and
    // "nMobDCEscritorio" both match.
    QString consulta = d.Consult.trimmed();
    if (consulta.startsWith(QLatin1Char('T'), Qt::CaseInsensitive))
        consulta.remove(0, 1);
    return consulta.compare(QLatin1String("nMobDCEscritorio"), Qt::CaseInsensitive) == 0 ||
           d.Dicionario.compare(QLatin1String("CODIGOESCRIT"), Qt::CaseInsensitive) == 0;
}

// A parameter's kind of number: declared, or told by its dictionary entry (the numeric ones of the panel's
// resources), or an office.
TnTipoValorParam tipoValor(const TnpqParamDef &d)
{
    // Only free-text controls have their number kind inferred. A declared Tipo wins over the
    // dictionary, and a multiple selection stays as declared, since its text is not a single
    // number.
    const bool texto = d.CtrlType == ntcEdit || d.CtrlType == ntcLink || d.CtrlType == ntcLinkEdit;
    if (d.Tipo != TnTipoValorParam::Texto || !texto || d.ConsultMultSelect)
        return d.Tipo;
    const QString dic = d.Dicionario.trimmed().toUpper();
    // A code of the dictionary (CODIGOCONTA, CODIGOPESSOAFIN, CODIGOACERTO ...) is the whole number of a record.
    if (dic.startsWith(QLatin1String("DICINTEIRO")) || dic == QLatin1String("DICINTERGER") ||
        dic == QLatin1String("DICSMALLINT") || dic.startsWith(QLatin1String("CODIGO")) || ehEscritorio(d))
        return TnTipoValorParam::Inteiro;
    if (dic == QLatin1String("DICNUMERICO") || dic == QLatin1String("DICVALOR") ||
        dic == QLatin1String("DICPERCENTUAL"))
        return TnTipoValorParam::Decimal;
    return d.Tipo;
}

// The dictionary entries the panel knows by itself (a date, yes or no, an office); the rest are names for the window.
void aplicarDicionario(TnpqParamDef &d)
{
    // An office typed by its code is offered the offices' list.
    const bool digitado = d.CtrlType == ntcEdit || d.CtrlType == ntcLink || d.CtrlType == ntcLinkEdit;
    // A list that the definition already names is kept; only an empty one is filled.
    if (digitado && d.Consult.trimmed().isEmpty() &&
        d.Dicionario.compare(QLatin1String("CODIGOESCRIT"), Qt::CaseInsensitive) == 0) {
        d.Consult = QStringLiteral("nMobDCEscritorio");
        d.ConsultFields = QStringLiteral("CODIGOESCRIT");
    }
    // From here the control itself may change, and only for a plain edit: a control chosen by the
    // definition is not overridden by its dictionary entry.
    if (d.CtrlType != ntcEdit)
        return;
    if (d.Dicionario.compare(QLatin1String("DICDATA"), Qt::CaseInsensitive) == 0) {
        d.CtrlType = ntcActData;
    } else if (d.Dicionario.compare(QLatin1String("DICSIMNAO"), Qt::CaseInsensitive) == 0) {
        d.CtrlType = ntcComboBox;
        // Options given by the definition win. The default pair uses the same "1" and "0" that
        // SetAsBoolean writes and GetAsBoolean reads.
        if (d.CtrlNameValues.isEmpty())
            d.CtrlNameValues = QStringLiteral("Sim=1;Não=0");
    }
}

// --- parameter files

struct TnSecaoArquivo {
    // Kept in the case in which it was written; sections are looked up without regard to case.
    QString nome;
    QList<QPair<QString, QString>> valores; // alias, value
};

// Makes a value fit on one line of the file. The backslash is doubled too, or a typed "C:\novo"
// would come back with a line break in it: it is written as "C:\\novo", while a real line break
// becomes "\n". desescapar reverses it.
QString escapar(const QString &v)
{
    QString out;
    out.reserve(v.size());
    for (QChar c : v) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// Returns false for an unknown escape or for a backslash at the very end; `out` then holds only
// the part read so far and must not be used.
bool desescapar(const QString &v, QString &out)
{
    out.clear();
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // Steps over the escaped character as well, so in "\\n" the second backslash is consumed
        // with the first and the "n" stays a plain letter.
        if (++i >= v.size())
            return false;
        const QChar e = v.at(i);
        if (e == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else if (e == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (e == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else
            return false;
    }
    return true;
}

// A name must survive being written between brackets and read back: no brackets, no control
// characters such as a line break, and no blanks at either end. Used both when saving and when
// reading.
bool secaoValida(const QString &nome)
{
    if (nome.isEmpty() || nome.trimmed() != nome)
        return false;
    for (QChar c : nome)
        if (c.unicode() < 0x20 || c == QLatin1Char('[') || c == QLatin1Char(']'))
            return false;
    return true;
}

// Gives the refusals of a file's content one prefix and one exception type. It never returns, so
// callers go on after it without a return of their own.
[[noreturn]] void arquivoInvalido(const QString &arquivo, const QString &motivo)
{
    throw EnArquivoParamsInvalido(QStringLiteral("Arquivo de parâmetros inválido (%1): %2").arg(arquivo, motivo));
}

// Reads the whole file into sections in file order, or throws at the first line it cannot accept;
// no partial result gets out. `arquivo` is the bare name for messages, `caminho` the path that is
// opened.
QList<TnSecaoArquivo> lerArquivo(const QString &caminho, const QString &arquivo)
{
    QFile f(caminho);
    if (!f.exists())
        throw EnArquivoParamsInvalido(QStringLiteral("Arquivo de parâmetros não encontrado: %1").arg(arquivo));
    // Checked before reading, so an oversized file is never loaded into memory.
    if (f.size() > kTamanhoMaximoArquivo)
        arquivoInvalido(arquivo, QStringLiteral("arquivo grande demais."));
    if (!f.open(QIODevice::ReadOnly))
        arquivoInvalido(arquivo, f.errorString());
    const QByteArray bytes = f.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The error flag is only meaningful after the decoding has run, so it is tested below and not
    // before.
    const QString texto = decoder(bytes);
    if (decoder.hasError())
        arquivoInvalido(arquivo, QStringLiteral("o texto não está em UTF-8."));

    QList<TnSecaoArquivo> secoes;
    QSet<QString> nomes;
    // Aliases must be unique within a section only; the set is emptied at each header, and two
    // sections may hold the same alias.
    QSet<QString> aliases;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        QString linha = linhas.at(n);
        // Drops the carriage return of a Windows line end. A carriage return that belongs to a
        // value was written as an escape, so it is not lost here.
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        // The trimmed copy only serves to recognise the kind of line. Values are cut from `linha`,
        // so the blanks around a value are kept.
        const QString t = linha.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char('#')) || t.startsWith(QLatin1Char(';')))
            continue;
        const QString onde = QStringLiteral("linha %1").arg(n + 1);
        if (t.startsWith(QLatin1Char('['))) {
            // A header with no closing bracket yields an empty name, which secaoValida refuses.
            const QString nome = t.endsWith(QLatin1Char(']')) ? t.mid(1, t.size() - 2) : QString();
            if (!secaoValida(nome))
                arquivoInvalido(arquivo, onde + QStringLiteral(": seção malformada."));
            if (nomes.contains(nome.toLower()))
                arquivoInvalido(arquivo, onde + QStringLiteral(": seção repetida \"%1\".").arg(nome));
            nomes.insert(nome.toLower());
            aliases.clear();
            secoes.append({nome, {}});
            continue;
        }
        // The first "=" separates, so the value may contain others: "pFiltro=a=b" gives the alias
        // "pFiltro" and the value "a=b".
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        // A value line before the first header has no section to go to and is refused, like a line
        // without "=".
        if (secoes.isEmpty() || igual < 0)
            arquivoInvalido(arquivo, onde + QStringLiteral(": esperava [seção] ou alias=valor."));
        const QString alias = linha.left(igual).trimmed();
        QString valor;
        if (!aliasValido(alias) || !desescapar(linha.mid(igual + 1), valor))
            arquivoInvalido(arquivo, onde + QStringLiteral(": esperava alias=valor."));
        if (aliases.contains(alias.toLower()))
            arquivoInvalido(arquivo, onde + QStringLiteral(": parâmetro repetido \"%1\".").arg(alias));
        aliases.insert(alias.toLower());
        secoes.last().valores.append({alias, valor});
    }
    return secoes;
}

} // namespace

// ---------------------------------------------------------------- value lists

QList<TnNomeValor> nParseNomesValores(const QString &texto)
{
    // Reads "legenda=valor;legenda=valor" in order, for example "Sim=1;Não=0". The first bad entry
    // throws, so callers never receive a partly read list; an empty text is an empty list.
    QList<TnNomeValor> out;
    if (texto.isEmpty())
        return out;
    QStringList entradas = texto.split(QLatin1Char(';'));
    // Only one closing entry is dropped: "Sim=1;;" still leaves an empty entry and is refused.
    if (entradas.last().trimmed().isEmpty()) // the closing ";" of the last entry
        entradas.removeLast();
    auto recusar = [&](const QString &entrada, const QString &motivo) {
        throw EnException(
            QStringLiteral("Lista de valores inválida \"%1\": entrada \"%2\" %3.").arg(texto, entrada, motivo));
    };
    QSet<QString> captions;
    QSet<QString> valores;
    for (const QString &entrada : std::as_const(entradas)) {
        if (entrada.trimmed().isEmpty())
            recusar(entrada, QStringLiteral("vazia"));
        if (entrada.count(QLatin1Char('=')) != 1)
            recusar(entrada, QStringLiteral("deve ter um único \"=\""));
        const qsizetype igual = entrada.indexOf(QLatin1Char('='));
        TnNomeValor nv{entrada.left(igual).trimmed(), entrada.mid(igual + 1).trimmed()};
        if (nv.caption.isEmpty())
            recusar(entrada, QStringLiteral("sem legenda"));
        if (nv.valor.isEmpty())
            recusar(entrada, QStringLiteral("sem valor"));
        // Captions must differ even when case is ignored, because SetText and DigitarValor find an
        // option by its caption that way. Values are compared exactly, as EhOpcao does.
        if (captions.contains(nv.caption.toLower()))
            recusar(entrada, QStringLiteral("repete a legenda"));
        if (valores.contains(nv.valor))
            recusar(entrada, QStringLiteral("repete o valor"));
        captions.insert(nv.caption.toLower());
        valores.insert(nv.valor);
        out.append(nv);
    }
    return out;
}

// ---------------------------------------------------------------- TnpqParamItem

TnpqParamItem::TnpqParamItem(TnpqPowerParam *panel, TnpqParamDef def) : FPanel(panel), FDef(std::move(def))
{
    // The options must be read before the default value below, which may have to be one of them.
    // The error is thrown again with the alias, to tell which parameter of the panel is wrong.
    try {
        FNomesValores = nParseNomesValores(FDef.CtrlNameValues);
    } catch (const EnException &e) {
        throw EnException(QStringLiteral("Parâmetro %1: %2").arg(FDef.Alias, e.Message()));
    }
    // The default passes the same checks as a typed value, so a wrong default fails while the
    // panel is being built.
    FValor = Normalizar(FDef.Value);
}

void TnpqParamItem::Recusar(const QString &mensagem) const
{
    // The alias travels with the exception: the functions that run a process copy it to the
    // result's Campo, to point at the field.
    throw EnField(FDef.Alias, mensagem);
}

// An item without a panel simply changes in silence.
void TnpqParamItem::Alterado()
{
    if (FPanel)
        FPanel->Notificar(this);
}

bool TnpqParamItem::EhEscritorio() const
{
    return ehEscritorio(FDef);
}

bool TnpqParamItem::EhMemo() const
{
    return FDef.CtrlType == ntcMemo || FDef.CtrlType == ntcHistorio || FDef.CtrlType == ntcDBRichEditJedi;
}

// Exact comparison, case included; the caller trims.
bool TnpqParamItem::EhOpcao(const QString &valor) const
{
    return std::any_of(FNomesValores.cbegin(), FNomesValores.cend(),
                       [&](const TnNomeValor &nv) { return nv.valor == valor; });
}

// Lists the options for an error message, value first: "1 Sim, 0 Não".
QString TnpqParamItem::ValoresOpcoes() const
{
    QStringList r;
    for (const TnNomeValor &nv : FNomesValores)
        r << QStringLiteral("%1 %2").arg(nv.valor, nv.caption);
    return r.join(QStringLiteral(", "));
}

// The gate for incoming values: it returns the text to be stored, or throws through Recusar. It
// changes nothing in the item, which is why LoadParamFromFile can test a whole section with it
// before assigning any value.
QString TnpqParamItem::Normalizar(const QString &valor) const
{
    const QString problema = nValor::ProblemaControle(valor, QStringLiteral("O parâmetro \"%1\"").arg(Rotulo()));
    if (!problema.isEmpty())
        Recusar(problema);
    // Blank text skips the checks below, the length limit included. It becomes empty for a date or
    // a list, and stays as typed for the other controls.
    if (valor.trimmed().isEmpty())
        return ehData(FDef) || ehLista(FDef) ? QString() : valor;
    QString n = valor;
    if (ehData(FDef)) {
        const QDate d = lerData(valor);
        if (!d.isValid())
            Recusar(QStringLiteral("O parâmetro \"%1\" deve ser uma data (dd/mm/aaaa) de 1900 a 2099: \"%2\".")
                        .arg(Rotulo(), valor));
        // "5/3/2024" is stored as "2024-03-05".
        n = d.toString(kDataIso);
    } else if (const TnTipoValorParam tipo = tipoValor(FDef); tipo != TnTipoValorParam::Texto) {
        // What the window's field takes: digits (a sign), and for decimals one point or comma; nothing else
        // becomes a number by chance.
        n = valor.trimmed();
        // Eighteen digits always fit in 64 bits. GetAsInteger reads a 32-bit int, so 3000000000 is
        // accepted here but refused there.
        static const QRegularExpression inteiro(QStringLiteral("^[-+]?\\d{1,18}$"));
        static const QRegularExpression decimal(QStringLiteral("^[-+]?\\d{1,18}([.,]\\d{1,9})?$"));
        if (tipo == TnTipoValorParam::Inteiro) {
            bool ok = inteiro.match(n).hasMatch();
            if (ok)
                n.toLongLong(&ok);
            if (!ok)
                Recusar(QStringLiteral("O parâmetro \"%1\" deve ser um número inteiro: \"%2\".").arg(Rotulo(), valor));
            // "+5" and "5" are stored alike, so going from one to the other is no change.
            if (n.startsWith(QLatin1Char('+')))
                n.remove(0, 1);
        } else {
            if (!decimal.match(n).hasMatch())
                Recusar(QStringLiteral("O parâmetro \"%1\" deve ser um número: \"%2\".").arg(Rotulo(), valor));
            // Kept as typed: the window shows money with its comma; GetAsDecimal reads either separator.
            if (n.startsWith(QLatin1Char('+')))
                n.remove(0, 1);
        }
    } else if (ehLista(FDef)) {
        // Only the option's value is taken here; captions are translated beforehand by SetText or
        // DigitarValor.
        n = valor.trimmed();
        if (!EhOpcao(n))
            Recusar(QStringLiteral("O valor \"%1\" não é uma opção do parâmetro \"%2\".").arg(valor, Rotulo()));
    } else if (FDef.CtrlType == ntcCheckListBox && !FNomesValores.isEmpty()) {
        // The options ticked, by their values, separated by ";" (or "," or blanks).
        // Where every option is a number, another whole number is the process's to judge (kinds another host
        // module offers, answered by the process itself); text that is no option is refused here.
        static const QRegularExpression separadores(QStringLiteral("[;,\\s]+"));
        static const QRegularExpression numero(QStringLiteral("^\\d{1,9}$"));
        // With options 1, 2 and 3 the text "1;7" passes and "1;x" is refused; with options A and
        // B, "7" is refused too. The text is stored with the separators it was typed with.
        const bool opcoesNumericas =
            std::all_of(FNomesValores.cbegin(), FNomesValores.cend(),
                        [](const TnNomeValor &nv) { return numero.match(nv.valor).hasMatch(); });
        for (const QString &v : valor.split(separadores, Qt::SkipEmptyParts))
            if (!EhOpcao(v) && !(opcoesNumericas && numero.match(v).hasMatch()))
                Recusar(QStringLiteral("O valor \"%1\" não é uma opção do parâmetro \"%2\" (as opções: %3).")
                            .arg(v, Rotulo(), ValoresOpcoes()));
    }
    // Counts the stored form: a date takes ten characters even if typed as "5/3/2024". Zero means
    // no limit.
    if (FDef.MaxLength > 0 && n.size() > FDef.MaxLength)
        Recusar(QStringLiteral("O parâmetro \"%1\" aceita no máximo %2 caracteres.").arg(Rotulo()).arg(FDef.MaxLength));
    return n;
}

// The typed setters below all end here, so they share its checks. Text that normalises to the
// current value notifies nobody: "05/03/2024" over "2024-03-05" is no change. OnParamChange is not
// run from here; AlterarValor does that.
void TnpqParamItem::SetAsString(const QString &valor)
{
    const QString n = Normalizar(valor);
    if (n == FValor)
        return;
    FValor = n;
    Alterado();
}

void TnpqParamItem::SetAsInteger(int valor)
{
    SetAsString(QString::number(valor));
}

void TnpqParamItem::SetAsDecimal(const Decimal &valor)
{
    SetAsString(valor.ToString());
}

void TnpqParamItem::SetAsDate(const QDate &data)
{
    // An invalid date clears the parameter instead of being refused.
    SetAsString(data.isValid() ? data.toString(kDataIso) : QString());
}

void TnpqParamItem::SetAsBoolean(bool valor)
{
    SetAsString(valor ? QStringLiteral("1") : QStringLiteral("0"));
}

// An empty parameter reads as 0, so a caller that must tell the two apart has to test IsEmpty
// first. Text that is not an int throws, naming the field.
int TnpqParamItem::GetAsInteger() const
{
    const QString t = FValor.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        Recusar(QStringLiteral("O parâmetro \"%1\" deve ser um número inteiro: \"%2\".").arg(Rotulo(), FValor));
    return v;
}

// Never throws: empty text, text that is no number and a number too large for an int all give
// `def`.
int TnpqParamItem::GetAsIntegerDef(int def) const
{
    bool ok = false;
    const int v = FValor.trimmed().toInt(&ok);
    return ok ? v : def;
}

Decimal TnpqParamItem::GetAsDecimal() const
{
    QString t = FValor.trimmed();
    if (t.isEmpty())
        return Decimal();
    // A single comma without any point is the decimal separator: "1234,56" is read as 1234.56.
    // Text with both signs goes to TryParse unchanged.
    if (t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<Decimal> d = Decimal::TryParse(t);
    if (!d)
        Recusar(QStringLiteral("O parâmetro \"%1\" deve ser um número: \"%2\".").arg(Rotulo(), FValor));
    return *d;
}

QDate TnpqParamItem::GetAsDate() const
{
    if (FValor.trimmed().isEmpty())
        return QDate();
    // Parsed again because a text control may be read as a date too, and its value was stored as
    // typed; both date forms are understood.
    const QDate d = lerData(FValor);
    if (!d.isValid())
        Recusar(QStringLiteral("O parâmetro \"%1\" deve ser uma data (dd/mm/aaaa) de 1900 a 2099: \"%2\".")
                    .arg(Rotulo(), FValor));
    return d;
}

// Empty counts as no. Anything other than "1" or "0" is refused rather than taken for one of them.
bool TnpqParamItem::GetAsBoolean() const
{
    const QString t = FValor.trimmed();
    if (t.isEmpty() || t == QLatin1String("0"))
        return false;
    if (t == QLatin1String("1"))
        return true;
    Recusar(QStringLiteral("O parâmetro \"%1\" deve ser 1 (sim) ou 0 (não): \"%2\".").arg(Rotulo(), FValor));
}

// The value as the window shows it: the caption of a list option, a date as dd/MM/yyyy, otherwise
// the stored text. SetText is the way back.
QString TnpqParamItem::GetText() const
{
    if (FValor.isEmpty())
        return QString();
    if (ehLista(FDef)) {
        for (const TnNomeValor &nv : FNomesValores)
            if (nv.valor == FValor)
                return nv.caption;
        return QString();
    }
    if (ehData(FDef))
        return QDate::fromString(FValor, kDataIso).toString(kDataBr);
    return FValor;
}

void TnpqParamItem::SetText(const QString &texto)
{
    // Blank text goes straight on, which clears a list; for the other controls the text shown is
    // already something SetAsString understands.
    if (!ehLista(FDef) || texto.trimmed().isEmpty()) {
        SetAsString(texto);
        return;
    }
    const QString t = texto.trimmed();
    for (const TnNomeValor &nv : std::as_const(FNomesValores))
        if (nv.caption.compare(t, Qt::CaseInsensitive) == 0) {
            SetAsString(nv.valor);
            return;
        }
    // For a list only a caption is accepted here, not the option's value; DigitarValor takes
    // either.
    Recusar(QStringLiteral("\"%1\" não é uma opção do parâmetro \"%2\".").arg(texto, Rotulo()));
}

// Setting the same caption again tells the panel nothing, and the next four setters behave alike.
// SetMaxLength and SetCtrlNameValues notify on each call.
void TnpqParamItem::SetCaption(const QString &caption)
{
    if (FDef.Caption == caption)
        return;
    FDef.Caption = caption;
    Alterado();
}

void TnpqParamItem::SetRequerid(bool requerid)
{
    if (FDef.Requerid == requerid)
        return;
    FDef.Requerid = requerid;
    Alterado();
}

void TnpqParamItem::SetVisible(bool visible)
{
    if (FDef.Visible == visible)
        return;
    FDef.Visible = visible;
    Alterado();
}

void TnpqParamItem::SetEnabled(bool enabled)
{
    if (FDef.Enabled == enabled)
        return;
    FDef.Enabled = enabled;
    Alterado();
}

void TnpqParamItem::SetHint(const QString &hint)
{
    if (FDef.Hint == hint)
        return;
    FDef.Hint = hint;
    Alterado();
}

void TnpqParamItem::SetMaxLength(int maxLength)
{
    // A negative limit becomes 0, which is no limit.
    FDef.MaxLength = std::max(0, maxLength);
    // A value that is now too long is cleared, not cut, since a shortened code could be another
    // valid one. It is cleared directly, without OnParamChange.
    if (FDef.MaxLength > 0 && FValor.size() > FDef.MaxLength)
        FValor.clear();
    Alterado();
}

void TnpqParamItem::SetCtrlNameValues(const QString &texto)
{
    // Read into a local list first, so that a malformed text throws while the old options and the
    // value are still in place.
    QList<TnNomeValor> lista;
    try {
        lista = nParseNomesValores(texto);
    } catch (const EnException &e) {
        throw EnException(QStringLiteral("Parâmetro %1: %2").arg(FDef.Alias, e.Message()));
    }
    FDef.CtrlNameValues = texto;
    FNomesValores = lista;
    // A list cannot keep a value it no longer offers. Only the single-choice list is checked; the
    // ticks of a check list stay until they are set again.
    if (ehLista(FDef) && !FValor.isEmpty() &&
        std::none_of(lista.cbegin(), lista.cend(), [&](const TnNomeValor &nv) { return nv.valor == FValor; }))
        FValor.clear();
    Alterado();
}

// ---------------------------------------------------------------- TnpqPowerParam

TnpqPowerParam::TnpqPowerParam(QObject *parent) : QObject(parent) {}

TnpqPowerParam::~TnpqPowerParam() = default;

void TnpqPowerParam::SetCaption(const QString &caption)
{
    if (FCaption == caption)
        return;
    FCaption = caption;
    emit CaptionAlterado();
}

// Registers a parameter and returns a reference to it. The reference stays good when more are
// added, because the panel owns each item through its own pointer and only those pointers move.
TnpqParamItem &TnpqPowerParam::Add(const TnpqParamDef &def)
{
    if (!aliasValido(def.Alias))
        throw EnException(QStringLiteral("Alias de parâmetro inválido: \"%1\".").arg(def.Alias));
    // Aliases ignore case: "pData" and "PDATA" are the same parameter, and the second one is
    // refused.
    const QString chave = def.Alias.toLower();
    if (FPorAlias.contains(chave))
        throw EnException(QStringLiteral("O parâmetro %1 já existe no painel.").arg(def.Alias));
    TnpqParamDef d = def;
    // Must come before the item is built: the item's constructor checks the default value against
    // the control and the options that the dictionary decides.
    aplicarDicionario(d);
    d.MaxLength = std::max(0, d.MaxLength);
    std::unique_ptr<TnpqParamItem> item(new TnpqParamItem(this, std::move(d)));
    TnpqParamItem *p = item.get();
    FItems.push_back(std::move(item));
    FPorAlias.insert(chave, p);
    // Emitted once the item is in both containers, so a listener can already find it by its alias.
    emit ItemAdicionado(p);
    return *p;
}

// Returns null for an unknown alias; Param throws instead.
TnpqParamItem *TnpqPowerParam::ParamUnCheck(const QString &alias)
{
    return FPorAlias.value(alias.toLower(), nullptr);
}

TnpqParamItem &TnpqPowerParam::Param(const QString &alias)
{
    if (TnpqParamItem *p = ParamUnCheck(alias))
        return *p;
    throw EnException(QStringLiteral("Parâmetro não encontrado no painel: %1.").arg(alias));
}

const TnpqParamItem &TnpqPowerParam::Param(const QString &alias) const
{
    // The cast is harmless because the other overload only looks up.
    return const_cast<TnpqPowerParam *>(this)->Param(alias);
}

QList<TnpqParamItem *> TnpqPowerParam::Items() const
{
    QList<TnpqParamItem *> out;
    out.reserve(int(FItems.size()));
    for (const auto &i : FItems)
        out.append(i.get());
    // Sorted by Position, and items with the same position keep the order in which they were
    // added. Validation and saving walk the items in this order too.
    std::stable_sort(out.begin(), out.end(),
                     [](const TnpqParamItem *a, const TnpqParamItem *b) { return a->Position() < b->Position(); });
    return out;
}

void TnpqPowerParam::ExecutarParamChange(TnpqParamItem &item)
{
    // Stops a handler from calling itself again. If the handler of A changes B and the handler of
    // B changes A back, A takes the value but its handler does not run a second time.
    if (!OnParamChange || FEmAlteracao.contains(&item))
        return;
    FEmAlteracao.append(&item);
    // Takes the item off the list even when the handler throws. Nested calls end in reverse order,
    // so the last entry is the right one.
    struct Sai {
        QList<const TnpqParamItem *> &lista;
        ~Sai() { lista.removeLast(); }
    } sai{FEmAlteracao};
    OnParamChange(*this, item);
}

void TnpqPowerParam::AlterarValor(const QString &alias, const QString &valor)
{
    TnpqParamItem &item = Param(alias);
    // Compared after normalising, so the handler runs only if the stored value really changed, not
    // because the same value was typed in another form.
    const QString antes = item.GetAsString();
    item.SetAsString(valor);
    if (item.GetAsString() != antes)
        ExecutarParamChange(item);
}

void TnpqPowerParam::EntrarParam(const QString &alias)
{
    TnpqParamItem &item = Param(alias);
    if (OnParamEnter)
        OnParamEnter(*this, item);
}

void TnpqPowerParam::SairParam(const QString &alias)
{
    TnpqParamItem &item = Param(alias);
    if (OnParamExit)
        OnParamExit(*this, item);
}

// Does what the window does when the clerk fills in a field, so the process's handlers run alike
// with or without a window. It refuses a field that is hidden or disabled at this moment.
void TnpqPowerParam::DigitarValor(const QString &alias, const QString &texto)
{
    TnpqParamItem *item = ParamUnCheck(alias);
    if (!item)
        throw EnException(QStringLiteral("Parâmetro desconhecido: %1.").arg(alias));
    if (item->Oculto())
        throw EnException(QStringLiteral("O parâmetro %1 não pode ser informado.").arg(alias));
    if (!item->Visible() || !item->Enabled())
        throw EnException(
            QStringLiteral("O parâmetro \"%1\" (%2) não pode ser informado com os valores já dados: a janela não o "
                           "deixa digitar.")
                .arg(item->Rotulo(), item->Alias()));
    // A value list takes its value or, as the window shows it, its caption.
    QString valor = texto;
    if (ehLista(item->FDef)) {
        const QString t = texto.trimmed();
        // The value is tried first, so a text that is one option's value is never mistaken for
        // another's caption. Text that is neither goes on as typed and is refused by Normalizar.
        const bool ehValor = std::any_of(item->FNomesValores.cbegin(), item->FNomesValores.cend(),
                                         [&](const TnNomeValor &nv) { return nv.valor == t; });
        if (!ehValor)
            for (const TnNomeValor &nv : std::as_const(item->FNomesValores))
                if (nv.caption.compare(t, Qt::CaseInsensitive) == 0)
                    valor = nv.valor;
    }
    // Enter, change, leave, in that order. If the value is refused, the exception leaves before
    // the exit handler runs.
    EntrarParam(item->Alias());
    AlterarValor(item->Alias(), valor);
    SairParam(item->Alias());
}

// Works in two passes. The first checks the form of each entry, unknown or hidden aliases and
// repetitions, so such mistakes are found before any value is set. The second types the values in
// the order given; one refused there leaves the earlier ones applied.
void TnpqPowerParam::AplicarValores(const QStringList &aliasValores)
{
    QList<QPair<QString, QString>> valores;
    QSet<const TnpqParamItem *> dados;
    for (const QString &entrada : aliasValores) {
        const qsizetype igual = entrada.indexOf(QLatin1Char('='));
        // Also refuses an entry that starts with "=", which has no alias. Only the first "="
        // separates, so the value may contain more.
        if (igual <= 0)
            throw EnException(QStringLiteral("Parâmetro inválido: \"%1\" (use alias=valor).").arg(entrada));
        const QString alias = entrada.left(igual).trimmed();
        TnpqParamItem *item = ParamUnCheck(alias);
        if (!item)
            throw EnException(QStringLiteral("Parâmetro desconhecido: %1.").arg(alias));
        if (item->Oculto())
            throw EnException(QStringLiteral("O parâmetro %1 não pode ser informado.").arg(alias));
        // Items are compared, not texts, so the same alias in another case is still a repetition.
        if (dados.contains(item))
            throw EnException(QStringLiteral("Parâmetro informado duas vezes: %1.").arg(alias));
        dados.insert(item);
        valores.append({alias, entrada.mid(igual + 1)});
    }
    // Visible and Enabled are tested only now, one by one, because the handler of an earlier value
    // may show or enable a later parameter. The order of the entries therefore matters.
    for (const auto &[alias, valor] : std::as_const(valores))
        DigitarValor(alias, valor);
}

void TnpqPowerParam::RestaurarPadroes()
{
    for (const auto &i : FItems)
        i->RestaurarPadrao();
}

// Throws at the first problem in the panel's order. An office is looked up only while the
// connection is open; without one, only the required fields are checked.
void TnpqPowerParam::ValidarParametros() const
{
    for (const TnpqParamItem *i : Items()) {
        // What the clerk cannot fill in is not demanded: a required parameter that is disabled or
        // not visible passes even when empty.
        if (i->Oculto() || !i->Visible() || !i->Enabled())
            continue;
        if (i->Requerid() && i->IsEmpty())
            throw EnField(i->Alias(), QStringLiteral("O parâmetro \"%1\" é obrigatório.").arg(i->Rotulo()));
        // The same refusal of an office that does not exist, whatever the process.
        if (i->EhEscritorio() && !i->IsEmpty() && nDMConexao().IsOpen() &&
            !nDMSQLDataSet::PegarTemRegistro(QStringLiteral("ESCRITORIO"), QStringLiteral("CODIGOESCRIT = ?"),
                                             {i->GetAsInteger()}))
            throw EnField(i->Alias(), nMensagens::nEscritorioNaoCadastrado(i->GetAsString()));
    }
}

QString TnpqPowerParam::PastaParametros()
{
    return TnSettings::Instance().DataDir() + QStringLiteral("/parametros");
}

// Takes a bare file name only: separators, "." and ".." are refused, so the path stays directly
// within the parameters folder.
QString TnpqPowerParam::CaminhoArquivo(const QString &arquivo)
{
    bool ok = !arquivo.isEmpty() && arquivo != QLatin1String(".") && arquivo != QLatin1String("..") &&
              !arquivo.contains(QLatin1Char('/')) && !arquivo.contains(QLatin1Char('\\'));
    for (QChar c : arquivo)
        if (c.unicode() < 0x20)
            ok = false;
    if (!ok)
        throw EnArquivoParamsInvalido(QStringLiteral("Nome de arquivo de parâmetros inválido: \"%1\".").arg(arquivo));
    return QDir(PastaParametros()).filePath(arquivo);
}

void TnpqPowerParam::SaveParamToFile(const QString &arquivo, const QString &secao, bool manterOutrasSecoes,
                                     const QString &aliasesExcluidos) const
{
    const QString caminho = CaminhoArquivo(arquivo);
    if (!secaoValida(secao))
        throw EnArquivoParamsInvalido(QStringLiteral("Nome de seção de parâmetros inválido: \"%1\".").arg(secao));

    // Aliases separated by ";", compared without regard to case.
    QSet<QString> excluidos;
    for (const QString &a : aliasesExcluidos.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        excluidos.insert(a.trimmed().toLower());
    TnSecaoArquivo nova{secao, {}};
    // Parameters marked Oculto are never written, but those that are merely not visible or
    // disabled are.
    for (const TnpqParamItem *i : Items())
        if (!i->Oculto() && !excluidos.contains(i->Alias().toLower()))
            nova.valores.append({i->Alias(), i->GetAsString()});

    // Without `manterOutrasSecoes` the list starts empty, and the file will hold this one section
    // only.
    QList<TnSecaoArquivo> secoes;
    if (manterOutrasSecoes && QFileInfo::exists(caminho))
        secoes = lerArquivo(caminho, arquivo); // a damaged file is reported, not overwritten
    bool trocada = false;
    // An existing section is replaced where it stands, so the order of the file is kept; a new one
    // goes to the end.
    for (TnSecaoArquivo &s : secoes)
        if (s.nome.compare(secao, Qt::CaseInsensitive) == 0) {
            s = nova;
            trocada = true;
        }
    if (!trocada)
        secoes.append(nova);

    // The text is rebuilt from the sections alone, so remark lines (# or ;) of the old file are
    // not carried over. The blank line between sections is skipped on reading.
    QString texto;
    for (const TnSecaoArquivo &s : std::as_const(secoes)) {
        if (!texto.isEmpty())
            texto += QLatin1Char('\n');
        texto += QLatin1Char('[') + s.nome + QStringLiteral("]\n");
        for (const auto &[alias, valor] : s.valores)
            texto += alias + QLatin1Char('=') + escapar(valor) + QLatin1Char('\n');
    }

    if (!QDir().mkpath(PastaParametros()))
        throw EnException(QStringLiteral("Não foi possível criar a pasta de parâmetros %1.").arg(PastaParametros()));
    // QSaveFile writes to a temporary file and replaces the old one only at commit, so a failed
    // write leaves the previous parameters intact.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !f.commit())
        throw EnException(
            QStringLiteral("Não foi possível gravar o arquivo de parâmetros %1: %2").arg(arquivo, f.errorString()));
}

// Gives the raw values of a section without checking them against a panel. A missing file or
// section is an empty list here, while LoadParamFromFile throws; a malformed file throws in both.
QList<QPair<QString, QString>> TnpqPowerParam::LerSecaoArquivo(const QString &arquivo, const QString &secao)
{
    const QString caminho = CaminhoArquivo(arquivo);
    if (!QFileInfo::exists(caminho))
        return {};
    for (const TnSecaoArquivo &s : lerArquivo(caminho, arquivo))
        if (s.nome.compare(secao, Qt::CaseInsensitive) == 0) {
            QList<QPair<QString, QString>> valores;
            for (const auto &[alias, valor] : s.valores)
                valores.append({alias, valor});
            return valores;
        }
    return {};
}

void TnpqPowerParam::LoadParamFromFile(const QString &arquivo, const QString &secao, const QString &aliasesExcluidos,
                                       bool ignorarDesconhecidos)
{
    const QString caminho = CaminhoArquivo(arquivo);
    const QList<TnSecaoArquivo> secoes = lerArquivo(caminho, arquivo);
    // Points into `secoes`, which must stay alive and unchanged while the section is used.
    const TnSecaoArquivo *achada = nullptr;
    for (const TnSecaoArquivo &s : secoes)
        if (s.nome.compare(secao, Qt::CaseInsensitive) == 0)
            achada = &s;
    if (!achada)
        arquivoInvalido(arquivo, QStringLiteral("não há a seção \"%1\".").arg(secao));

    QSet<QString> excluidos;
    for (const QString &a : aliasesExcluidos.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!a.trimmed().isEmpty())
            excluidos.insert(a.trimmed().toLower());

    // All values are checked before the first is assigned, so a file with one bad value leaves the
    // panel as it was.
    QList<QPair<TnpqParamItem *, QString>> valores;
    for (const auto &[alias, valor] : achada->valores) {
        if (excluidos.contains(alias.toLower()))
            continue;
        TnpqParamItem *item = ParamUnCheck(alias);
        // A parameter marked Oculto is treated as an unknown one, so a file cannot set it.
        if (!item || item->Oculto()) {
            if (ignorarDesconhecidos)
                continue;
            arquivoInvalido(arquivo, QStringLiteral("parâmetro desconhecido \"%1\".").arg(alias));
        }
        try {
            valores.append({item, item->Normalizar(valor)});
        } catch (const EnException &e) {
            arquivoInvalido(arquivo, e.Message());
        }
    }
    // Set directly, so OnParamChange and the enter and exit handlers do not run. Parameters absent
    // from the section keep their value.
    for (const auto &[item, valor] : std::as_const(valores))
        item->SetAsString(valor);
}

// ---------------------------------------------------------------- TnDMPowerParam

TnDMPowerParam::TnDMPowerParam(QObject *parent)
    : TnComponent(parent), FPanel(new TnpqPowerParam(this)), FProgresso(new TnFraProgresso(this)),
      FMsgTree(QSharedPointer<TnMsgTreeLista>::create())
{
}

TnDMPowerParam::~TnDMPowerParam() = default;

QString TnDMPowerParam::GetFormClass() const
{
    return QStringLiteral("TnFrmPowerParam");
}

void TnDMPowerParam::ValidarDado()
{
    FPanel->ValidarParametros();
}

void TnDMPowerParam::ExecutarExterno()
{
    ExecutarPadrao();
}

// The base has no work of its own beyond resetting the progress. ExecutarPadrao calls this between
// the opening and the closing of the transaction.
void TnDMPowerParam::Executar()
{
    FProgresso->Reiniciar();
}

void TnDMPowerParam::AntesConfigurar(QObject *) {}

void TnDMPowerParam::DepoisConfigurar(QObject *) {}

void TnDMPowerParam::AntesExecutareAbrirTransacao()
{
    // Opens a transaction only when the process asks for one and has none of its own open; with
    // the connection closed the run goes on without it. FTransacaoAberta records that the closing
    // step has one to end.
    if (!FTransacaoExecucao || !EhProcesso() || FTransacaoAberta)
        return;
    TnDMConexao &con = nDMConexao();
    if (!con.IsOpen())
        return;
    con.StartTransaction();
    FTransacaoAberta = true;
}

void TnDMPowerParam::DepoisExecutareFecharTransacao()
{
    if (!FTransacaoAberta)
        return;
    // Lowered before the commit or rollback, so an exception from either does not leave it raised.
    FTransacaoAberta = false;
    TnDMConexao &con = nDMConexao();
    if (con.TransactionFailed()) {
        // Rolled back inside: a process that reported it on an error line and
        // returned ends that way; one that did not must not pass for saved.
        con.RollBack();
        // Counts only errors added since MarcarInicio: a shared tree may already hold those of
        // other runs.
        if (FMsgTree->Quantidade(tmErro) <= FErrosNoInicio)
            throw EnDatabase(
                QStringLiteral("As alterações do processo foram desfeitas por um erro anterior; nada foi gravado."));
        return;
    }
    con.Commit();
}

QStringList TnDMPowerParam::PegarRelatorios() const
{
    return QStringList();
}

bool TnDMPowerParam::FormCloseQuery()
{
    return true;
}

// The panel is set up here, before any value is applied. `form` is null in a run without a window,
// so overrides of both steps must accept that.
void TnDMPowerParam::Configurar(QObject *form)
{
    AntesConfigurar(form);
    DepoisConfigurar(form);
}

TnMsgTreeNode *TnDMPowerParam::MsgTree(int tipo, const QString &texto, TnMsgTreeNode *pai)
{
    TnMsgTreeNode *no = FMsgTree->Adicionar(tipo, texto, pai);
    // What a run tells of its work inside a transaction (a success, a top line of information such as "Foram
    // geradas 20 nota(s)") holds only if it commits.
    TnDMConexao &con = nDMConexao();
    if ((tipo == tmSucesso || (tipo == tmInformacao && !pai)) && con.IsOpen() && con.InTransaction()) {
        // The callback may run after the list is gone or its generation has changed. `no` is a
        // bare pointer, so it is used only while both still match.
        QPointer<TnMsgTreeLista> lista(FMsgTree.data());
        const quint64 geracao = FMsgTree->Geracao();
        // Nothing is done on commit; only an undone transaction marks the line.
        con.AoTerminarTransacao(nullptr, [lista, geracao, no] {
            if (lista && lista->Geracao() == geracao)
                lista->MarcarDesfeito(no);
        });
    }
    return no;
}

// Without this call Concluir does not treat the run as one that counts items: it writes no count
// sentence, and the exit code rests on the errors alone.
void TnDMPowerParam::PedirItens()
{
    FMsgTree->ContarPedido();
}

// Inside a transaction the items count only once it commits: three items saved and then rolled
// back add nothing. Outside one they count at once. Zero or negative amounts are ignored.
void TnDMPowerParam::ItemGravado(int quantidade)
{
    if (quantidade <= 0)
        return;
    QPointer<TnMsgTreeLista> lista(FMsgTree.data());
    const quint64 geracao = FMsgTree->Geracao();
    auto contar = [lista, geracao, quantidade] {
        if (lista && lista->Geracao() == geracao)
            lista->ContarGravados(quantidade);
    };
    TnDMConexao &con = nDMConexao();
    if (con.IsOpen() && con.InTransaction())
        con.AoTerminarTransacao(contar, nullptr);
    else
        contar();
}

// Writes the error line and counts the refusal at once, even inside a transaction, since nothing
// needs saving for it to be true. The line also raises the run's error count.
TnMsgTreeNode *TnDMPowerParam::ItemRecusado(const QString &texto, TnMsgTreeNode *pai)
{
    TnMsgTreeNode *no = FMsgTree->Adicionar(tmErro, texto, pai);
    FMsgTree->ContarRecusados(1);
    return no;
}

// Counts refusals without a line of their own, so the run's error count does not rise.
void TnDMPowerParam::ItensRecusados(int quantidade)
{
    if (quantidade > 0)
        FMsgTree->ContarRecusados(quantidade);
}

namespace
{
// "1 gravado", but "0 gravados" and "3 gravados".
QString contagem(int n, const char *um, const char *varios)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? um : varios));
}
} // namespace

QString TnDMPowerParam::TextoConclusao(const TnResultadoExecucao &r) const
{
    const QString gravados = contagem(r.Gravados, "gravado", "gravados");
    const QString recusados = contagem(r.Recusados, "recusado", "recusados");
    // Gravados holds only what was committed before the stop: with 12 saved and 1 refused the text
    // is "Interrompido: 12 gravados, 1 recusado antes do erro."
    if (r.Status != TnStatusExecucao::Concluido) {
        if (r.Gravados == 0)
            return QStringLiteral("Nada foi gravado.");
        return r.Recusados > 0 ? QStringLiteral("Interrompido: %1, %2 antes do erro.").arg(gravados, recusados)
                               : QStringLiteral("Interrompido: %1 antes do erro.").arg(gravados);
    }
    if (r.Gravados == 0)
        return r.Recusados > 0 ? QStringLiteral("Nada foi gravado: %1.").arg(recusados)
                               : QStringLiteral("Nada foi gravado.");
    // Refusals are told before errors, because ItemRecusado also adds an error line and would
    // otherwise show as "com erros".
    if (r.Recusados > 0)
        return QStringLiteral("Concluído: %1, %2.").arg(gravados, recusados);
    if (r.Erros > 0)
        return QStringLiteral("Concluído: %1, com erros.").arg(gravados);
    return QStringLiteral("Concluído: %1.").arg(gravados);
}

// Adds to the conclusion how many of the saved items had been saved by earlier runs. With 5 saved
// and 2 of them earlier, "Concluído: 5 gravados." becomes "Concluído: 5 gravados (2 já gravado(s)
// anteriormente)."
QString nConclusaoComAnteriores(const QString &base, const TnResultadoExecucao &r, int anteriores,
                                const QString &nadaNovo)
{
    // Only beside what the run kept: items undone with their transaction are no longer there.
    if (anteriores <= 0 || anteriores > r.Gravados || r.Status != TnStatusExecucao::Concluido ||
        !base.endsWith(QLatin1Char('.')))
        return base;
    // Nothing new and nothing wrong: the sentence is replaced by one that starts with `nadaNovo`.
    // A refusal or an error keeps the base sentence, so that it is not hidden.
    if (anteriores == r.Gravados && r.Recusados == 0 && r.Erros == 0)
        return QStringLiteral("Concluído: %1; %2 já gravado(s) anteriormente.").arg(nadaNovo).arg(anteriores);
    return base.left(base.size() - 1) + QStringLiteral(" (%1 já gravado(s) anteriormente).").arg(anteriores);
}

// Notes the tree's counts, so that Concluir can report this run alone by difference. Resultado
// calls it for any work, and ExecutarPadrao calls it again after clearing the tree, which would
// make the first marks wrong.
void TnDMPowerParam::MarcarInicio()
{
    FErrosNoInicio = FMsgTree->Quantidade(tmErro);
    FApuracaoNoInicio = FMsgTree->Apuracao();
    FDesfeitosNoInicio = FMsgTree->Desfeitos();
}

void TnDMPowerParam::Concluir(TnResultadoExecucao &r)
{
    // Counted before the conclusion line is added below, which may itself be an error line. The
    // floor of zero covers a tree whose count dropped during the run.
    r.Erros = std::max(0, FMsgTree->Quantidade(tmErro) - FErrosNoInicio);
    r.Parcial = r.Status == TnStatusExecucao::Concluido && FConclusaoParcial;
    if (r.Status == TnStatusExecucao::Recusado)
        return; // nothing ran
    const TnApuracaoItens &a = FMsgTree->Apuracao();
    r.Apurado = a.Pedidos > FApuracaoNoInicio.Pedidos;
    r.Gravados = std::max(0, a.Gravados - FApuracaoNoInicio.Gravados);
    r.Recusados = std::max(0, a.Recusados - FApuracaoNoInicio.Recusados);
    if (r.Apurado) {
        r.Conclusao = TextoConclusao(r);
        const int codigo = r.CodigoSaida();
        // The colour of the line follows the exit code: 0 is a success, 3 (partly done) a warning,
        // the rest an error.
        FMsgTree->Adicionar(codigo == 0 ? tmSucesso : codigo == 3 ? tmAviso : tmErro, r.Conclusao);
    } else if (r.Status != TnStatusExecucao::Concluido && FMsgTree->Desfeitos() > FDesfeitosNoInicio) {
        // What the run told as done was undone: the tree ends saying so.
        r.Conclusao = QStringLiteral("Nada foi gravado: as alterações foram desfeitas.");
        FMsgTree->Adicionar(tmErro, r.Conclusao);
    }
}

void TnDMPowerParam::Msg(int tipo, const QString &texto)
{
    if (!TnMsgTreeLista::TipoValido(tipo))
        throw EnException(QStringLiteral("Tipo de mensagem desconhecido: %1.").arg(tipo));
    // In report mode the message goes to the report instead of the tree, provided the report can
    // receive messages; otherwise it still reaches the tree.
    if (FModoRelatorio)
        if (auto *r = dynamic_cast<TnReceptorMensagens *>(RelatorioProcesso())) {
            r->MsgMensagem(tipo, texto);
            return;
        }
    MsgTree(tipo, texto);
}

void TnDMPowerParam::SetMsgTreeLista(QSharedPointer<TnMsgTreeLista> lista)
{
    // Read before the pointer is moved away on the next line. A shared list is not cleared by
    // ExecutarPadrao, so several processes can write to one tree; null goes back to a new list of
    // its own.
    FMsgTreeCompartilhada = !lista.isNull();
    FMsgTree = lista ? std::move(lista) : QSharedPointer<TnMsgTreeLista>::create();
    FErrosNoInicio = FMsgTree->Quantidade(tmErro);
}

void TnDMPowerParam::SetProgressoVisivel(bool visivel)
{
    if (visivel && !FProgresso->Visivel())
        FProgresso->MostrarSimples();
    else
        FProgresso->SetVisivel(visivel);
}

void TnDMPowerParam::ConfigurarProgressoTotal(int inicio, int quantidade, const QString &texto)
{
    FProgresso->ConfigurarProgressoTotal(inicio, quantidade, texto);
}

void TnDMPowerParam::IncProgressoTotal(int passos)
{
    FProgresso->IncProgressoTotal(passos);
}

// Answers yes without asking when the object is no process or the run confirms by itself.
// Otherwise only the first button, "Sim" at index 0, counts as yes.
bool TnDMPowerParam::Confirmar(const QString &texto)
{
    if (!EhProcesso() || FConfirmarAutomatico)
        return true;
    return Ndialogs::nMessageDlg(texto, mtConfirmation, {QStringLiteral("Sim"), QStringLiteral("Não")}) == 0;
}

void TnDMPowerParam::SetContexto(const QString &alias, QObject *objeto)
{
    // A null object removes the entry. Objects and other values share one map, so setting either
    // kind under an alias replaces whatever was there.
    if (!objeto) {
        FContexto.remove(alias.toLower());
        return;
    }
    TnContexto c;
    c.objeto = true;
    c.qobj = objeto;
    FContexto.insert(alias.toLower(), c);
}

void TnDMPowerParam::SetContextoAny(const QString &alias, std::any valor)
{
    if (!valor.has_value()) {
        FContexto.remove(alias.toLower());
        return;
    }
    TnContexto c;
    c.valor = std::move(valor);
    FContexto.insert(alias.toLower(), c);
}

// Null when the alias is missing or holds an object. The pointer leads into the map, so it must
// not be kept across another change of the context.
const std::any *TnDMPowerParam::ContextoAny(const QString &alias) const
{
    const auto it = FContexto.constFind(alias.toLower());
    return it == FContexto.cend() || it->objeto ? nullptr : &it->valor;
}

QObject *TnDMPowerParam::ContextoObjeto(const QString &alias) const
{
    const auto it = FContexto.constFind(alias.toLower());
    return it == FContexto.cend() || !it->objeto ? nullptr : it->qobj.data();
}

void TnDMPowerParam::SetRelatorioProcesso(QObject *relatorio)
{
    SetContexto(QStringLiteral("pRelatorioProcesso"), relatorio);
    // Lets Msg send its lines to the report; a null report switches back to the tree.
    FModoRelatorio = relatorio != nullptr;
}

// Undoes only what was opened above `profundidade`: from depth 3 down to 1 it rolls back twice,
// and the caller's own transaction stays. The connection is tested each round because it may close
// along the way.
void TnDMPowerParam::DesfazerTransacoes(int profundidade)
{
    TnDMConexao &con = nDMConexao();
    while (con.IsOpen() && con.TransactionDepth() > profundidade)
        con.RollBack();
    FTransacaoAberta = false;
}

// Runs the work once at a time and guarantees that it leaves no transaction behind: an exception
// undoes what the work opened and goes on to the caller.
void TnDMPowerParam::ExecutarProtegido(const std::function<void()> &trabalho)
{
    if (FEmExecucao)
        throw EnException(QStringLiteral("O processo já está em execução."));
    FEmExecucao = true;
    // Restores the state on every way out, exceptions included; otherwise a failed run would block
    // the next one as still under way.
    struct Fim {
        TnDMPowerParam *p;
        ~Fim()
        {
            p->FEmExecucao = false;
            p->FTransacaoAberta = false;
            p->FProgresso->Esconder();
        }
    } fim{this};

    TnDMConexao &con = nDMConexao();
    // The depth may be above zero when a caller has already opened a transaction; that level is
    // the floor for undoing.
    const int profundidade = con.IsOpen() ? con.TransactionDepth() : 0;
    try {
        trabalho();
    } catch (...) {
        DesfazerTransacoes(profundidade);
        throw;
    }
    // Work that returns normally but forgot to end its transaction is undone and reported as an
    // error, so it does not pass for saved.
    if (con.IsOpen() && con.TransactionDepth() > profundidade) {
        DesfazerTransacoes(profundidade);
        throw EnDatabase(
            QStringLiteral("O processo terminou com uma transação aberta; as alterações foram desfeitas."));
    }
}

void TnDMPowerParam::ExecutarPadrao()
{
    ExecutarProtegido([this] {
        if (!FMsgTreeCompartilhada)
            FMsgTree->Limpar();
        MarcarInicio();
        FConclusaoParcial = false;
        // False only while ValidarDado runs. An EnField thrown then makes Resultado answer
        // Recusado (exit code 2); the same exception from Executar is an Erro.
        FValidou = false;
        ValidarDado();
        FValidou = true;
        // Opened after validation, so a refusal has no transaction to undo. Executar must lie
        // between the two transaction steps.
        AntesExecutareAbrirTransacao();
        Executar();
        DepoisExecutareFecharTransacao();
    });
}

// Turns whatever the work throws into a result, so callers read a status instead of catching
// exceptions.
TnResultadoExecucao TnDMPowerParam::Resultado(const std::function<void()> &trabalho, const TnOpcoesExecucao &opcoes)
{
    TnResultadoExecucao r;
    if (FEmExecucao) { // leaves the state of the run under way alone
        r.Status = TnStatusExecucao::Erro;
        r.Mensagem = QStringLiteral("O processo já está em execução.");
        return r;
    }
    // The options hold for this run only; the earlier settings are put back before the conclusion
    // is made.
    const bool confirmarAntes = FConfirmarAutomatico;
    const bool interativoAntes = FInterativo;
    FConfirmarAutomatico = opcoes.ConfirmarAutomaticamente;
    FInterativo = opcoes.Interativo;
    FValidou = true; // only the standard run has a validation step that refuses
    MarcarInicio();
    try {
        trabalho();
    } catch (const EnAbort &) {
        // An abort carries no message and so opens no dialog.
        r.Status = TnStatusExecucao::Abortado;
    } catch (const EnField &e) {
        r.Status = FValidou ? TnStatusExecucao::Erro : TnStatusExecucao::Recusado;
        r.Mensagem = e.Message();
        r.Campo = e.FieldName();
    } catch (const EnException &e) {
        r.Status = TnStatusExecucao::Erro;
        r.Mensagem = e.Message();
    } catch (const std::exception &e) {
        r.Status = TnStatusExecucao::Erro;
        r.Mensagem = QString::fromUtf8(e.what());
    } catch (...) {
        r.Status = TnStatusExecucao::Erro;
        r.Mensagem = QStringLiteral("Erro desconhecido na execução do processo.");
    }
    FConfirmarAutomatico = confirmarAntes;
    FInterativo = interativoAntes;
    // Comes after the catches because the counts and the final line depend on the status set
    // there.
    Concluir(r);

    const bool falhou = r.Status == TnStatusExecucao::Erro || r.Status == TnStatusExecucao::Recusado;
    if (opcoes.Interativo && falhou && !r.Mensagem.isEmpty()) {
        try {
            Ndialogs::nMessageDlg(r.Mensagem, r.Status == TnStatusExecucao::Recusado ? mtWarning : mtError);
        } catch (const EnException &) {
            // Nobody to show it to: the result still carries it.
        }
    }
    return r;
}

TnResultadoExecucao nExecutarProcesso(TnDMPowerParam &processo, const TnOpcoesExecucao &opcoes)
{
    return processo.Resultado([&processo] { processo.ExecutarPadrao(); }, opcoes);
}

// 0 is done, 1 failed, aborted or nothing saved, 2 refused by validation, 3 done in part.
int TnResultadoExecucao::CodigoSaida() const
{
    switch (Status) {
    case TnStatusExecucao::Recusado:
        return 2;
    case TnStatusExecucao::Abortado:
    case TnStatusExecucao::Erro:
        return 1;
    case TnStatusExecucao::Concluido:
        break;
    }
    // For a run that counts items the counts decide: 10 saved and 2 refused give 3, and none saved
    // gives 1 even without any error.
    if (Apurado) {
        if (Gravados == 0)
            return 1;
        return Recusados > 0 || Erros > 0 ? 3 : 0;
    }
    if (Erros == 0)
        return 0;
    // Without counts, a finished run that told errors gives 3 only if the process declared its
    // conclusion partial.
    return Parcial ? 3 : 1;
}

TnResultadoExecucao nExecutarProcessoSemJanela(TnDMPowerParam &processo, const QStringList &aliasValores,
                                               const TnOpcoesExecucao &opcoes)
{
    TnResultadoExecucao r;
    try {
        // The panel must be configured before the values are applied, as its parameters may be
        // added there. A failure here is an Erro, while a bad value below is Recusado, since the
        // input is at fault.
        processo.Configurar(nullptr);
    } catch (const EnException &e) {
        r.Status = TnStatusExecucao::Erro;
        r.Mensagem = e.Message();
        return r;
    }
    try {
        processo.npqPowerParam().AplicarValores(aliasValores);
    } catch (const EnField &e) {
        r.Status = TnStatusExecucao::Recusado;
        r.Mensagem = e.Message();
        r.Campo = e.FieldName();
        return r;
    } catch (const EnAbort &) {
        r.Status = TnStatusExecucao::Abortado;
        return r;
    } catch (const EnException &e) {
        r.Status = TnStatusExecucao::Recusado;
        r.Mensagem = e.Message();
        return r;
    }
    return nExecutarProcesso(processo, opcoes);
}

TnResultadoExecucao nExecutarProcessoPorNome(const QString &className, const QStringList &aliasValores,
                                             QString *mensagens, const TnOpcoesExecucao &opcoes)
{
    TnResultadoExecucao r;
    // Each early return below is a failure, so the status is set once here. On those returns
    // `mensagens` is left untouched.
    r.Status = TnStatusExecucao::Erro;
    if (!nFindClass(className)) {
        r.Mensagem = QStringLiteral("Classe não registrada: %1.").arg(className);
        return r;
    }
    std::unique_ptr<TnComponent> objeto;
    try {
        objeto = CriarDMNovo(className);
    } catch (const EnException &e) {
        r.Mensagem = e.Message();
        return r;
    }
    auto *processo = dynamic_cast<TnDMPowerParam *>(objeto.get());
    if (!processo) {
        r.Mensagem = QStringLiteral("A classe %1 não é um processo.").arg(className);
        return r;
    }
    r = nExecutarProcessoSemJanela(*processo, aliasValores, opcoes);
    // Copied as text because the process and its tree are destroyed when this function returns.
    if (mensagens)
        *mensagens = processo->GetMsgTreeLista()->Texto();
    return r;
}

// ---------------------------------------------------------------- grids and buttons of the window

void TnDMPowerParam::AdicionarGrade(const TnpqGradeDef &def)
{
    if (def.Nome.trimmed().isEmpty() || !def.DataSet)
        throw EnException(QStringLiteral("Grade sem nome ou sem registros em %1.").arg(ClassName()));
    if (Grade(def.Nome))
        throw EnException(QStringLiteral("A grade \"%1\" já existe em %2.").arg(def.Nome, ClassName()));
    FGrades.push_back(def);
    emit GradesAlteradas();
}

// The pointer leads into the list of grids and is not to be kept across AdicionarGrade. Null when
// there is no such name.
const TnpqGradeDef *TnDMPowerParam::Grade(const QString &nome) const
{
    for (const TnpqGradeDef &g : FGrades)
        if (g.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &g;
    return nullptr;
}

void TnDMPowerParam::AdicionarBotao(const TnpqBotaoDef &def)
{
    // Names must be unique without regard to case, because botaoPorNome stops at the first match.
    for (const TnpqBotaoDef &b : FBotoes)
        if (b.Nome.compare(def.Nome, Qt::CaseInsensitive) == 0)
            throw EnException(QStringLiteral("O botão \"%1\" já existe em %2.").arg(def.Nome, ClassName()));
    FBotoes.push_back(def);
    emit BotoesAlterados();
}

namespace
{
// Throws for an unknown name, so the setters below emit their signal only after a real button was
// reached.
TnpqBotaoDef &botaoPorNome(std::vector<TnpqBotaoDef> &botoes, const QString &nome)
{
    for (TnpqBotaoDef &b : botoes)
        if (b.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return b;
    throw EnException(QStringLiteral("Botão não encontrado: %1").arg(nome));
}
} // namespace

void TnDMPowerParam::SetBotaoVisivel(const QString &nome, bool visivel)
{
    botaoPorNome(FBotoes, nome).Visivel = visivel;
    emit BotoesAlterados();
}

void TnDMPowerParam::SetBotaoHabilitado(const QString &nome, bool habilitado)
{
    botaoPorNome(FBotoes, nome).Habilitado = habilitado;
    emit BotoesAlterados();
}

void TnDMPowerParam::SetBotaoCaption(const QString &nome, const QString &caption)
{
    botaoPorNome(FBotoes, nome).Caption = caption;
    emit BotoesAlterados();
}

void TnDMPowerParam::SetAbasObjetos(const QList<TnpqAbaObjeto> &abas, int ativa)
{
    FAbasObjetos = abas;
    // An index outside the list means no active tab: with three tabs, 3 becomes -1.
    FAbaObjetoAtiva = ativa >= 0 && ativa < abas.size() ? ativa : -1;
    emit AbasAlteradas();
}

// Runs a window action with the same guard and result as a process, but without ValidarDado,
// without clearing the tree and without opening a transaction: the work opens its own if it needs
// one. An EnField from it counts as an Erro, not as Recusado.
TnResultadoExecucao TnDMPowerParam::ExecutarAcao(const std::function<void()> &trabalho, const TnOpcoesExecucao &opcoes)
{
    return Resultado([this, &trabalho] { ExecutarProtegido(trabalho); }, opcoes);
}

// ---------------------------------------------------------------- grid and tab variants

TnDMPowerParamGrid::TnDMPowerParamGrid(QObject *parent)
    : TnDMPowerParam(parent), FDataSet(std::make_unique<TnClientDataSet>())
{
}

TnDMPowerParamGrid::~TnDMPowerParamGrid() = default;

QString TnDMPowerParamGrid::GetFormClass() const
{
    return QStringLiteral("TnFrmPowerParamGrid");
}

TnDMPowerParamTab::TnDMPowerParamTab(QObject *parent) : TnDMPowerParamGrid(parent) {}

QString TnDMPowerParamTab::GetFormClass() const
{
    return QStringLiteral("TnFrmPowerParamTab");
}

void TnDMPowerParamTab::SetActionGravar(bool visivel)
{
    if (FActionGravar == visivel)
        return;
    FActionGravar = visivel;
    emit AcoesAlteradas();
}

void TnDMPowerParamTab::SetActionCancelar(bool visivel)
{
    if (FActionCancelar == visivel)
        return;
    FActionCancelar = visivel;
    emit AcoesAlteradas();
}

// Does nothing unless overridden; Gravar then ends as concluded with nothing done.
void TnDMPowerParamTab::actGravarExecute() {}

void TnDMPowerParamTab::actCancelarExecute() {}

TnResultadoExecucao TnDMPowerParamTab::Gravar(const TnOpcoesExecucao &opcoes)
{
    return ExecutarAcao([this] { actGravarExecute(); }, opcoes);
}

TnResultadoExecucao TnDMPowerParamTab::Cancelar(const TnOpcoesExecucao &opcoes)
{
    return ExecutarAcao([this] { actCancelarExecute(); }, opcoes);
}

void TnDMPowerParam::DataModuleCreate()
{
    TnComponent::DataModuleCreate();
    // The permission check goes by class name, so an object without one skips it.
    if (!ClassName().isEmpty())
        nVerificarPodeExecutar(ClassName());
}
