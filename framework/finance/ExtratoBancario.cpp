// Bank statement readers.
#include "framework/finance/ExtratoBancario.h"

#include "framework/core/Encoding.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/files/RegistroFixo.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <algorithm>
#include <array>

#include <libofx/libofx.h>

namespace Nextrato
{
namespace
{

QString Nome(const QString &caminho)
{
    return QFileInfo(caminho).fileName();
}

[[noreturn]] void Recusar(const QString &caminho, int linha, const QString &motivo)
{
    if (linha > 0)
        throw EnException(L("Arquivo de extrato \"%1\", linha %2: %3").arg(Nome(caminho)).arg(linha).arg(motivo));
    throw EnException(L("Arquivo de extrato \"%1\": %2").arg(Nome(caminho), motivo));
}

QString Digitos(const QString &s)
{
    return SoDigitos(s);
}

// ---------------------------------------------------------------- OFX and OFC

QString Decodificar(const QByteArray &bytes)
{
    const bool declaraUtf8 =
        QRegularExpression(L("ENCODING:\\s*UTF-?8|encoding=\"UTF-?8\""), QRegularExpression::CaseInsensitiveOption)
            .match(QString::fromLatin1(bytes.left(400)))
            .hasMatch();
    if (declaraUtf8) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString texto = utf8(bytes);
        if (!utf8.hasError())
            return texto;
    }
    return DeWindows1252(bytes);
}

struct TnTransacaoOfx {
    Decimal Valor;
    bool ValorValido = false;
};

struct TnLeituraOfx {
    QList<TnTransacaoOfx> Transacoes;
    QString Banco, Agencia, Conta;
    bool TemConta = false;
};

int AoLerConta(const struct OfxAccountData d, void *dados)
{
    auto *l = static_cast<TnLeituraOfx *>(dados);
    if (d.account_number_valid && !l->TemConta) {
        l->TemConta = true;
        l->Conta = QString::fromUtf8(d.account_number);
        l->Banco = d.bank_id_valid ? QString::fromUtf8(d.bank_id) : QString();
        l->Agencia = d.branch_id_valid ? QString::fromUtf8(d.branch_id) : QString();
    }
    return 0;
}

int AoLerTransacao(const struct OfxTransactionData d, void *dados)
{
    // libofx also reports empty transactions for containers of OFC it does not know; only real ones count.
    if (!d.amount_valid && !d.date_posted_valid)
        return 0;
    auto *l = static_cast<TnLeituraOfx *>(dados);
    TnTransacaoOfx t;
    t.ValorValido = d.amount_valid;
    if (d.amount_valid)
        t.Valor = Decimal::Parse(QString::number(d.amount, 'f', 2));
    l->Transacoes.append(t);
    return 0;
}

// The tags a transaction is read from, each pattern compiled once.
enum TnMarcaOfx { moTRNAMT, moDTPOSTED, moCHECKNUM, moCHKNUM, moREFNUM, moMEMO, moNAME, moFITID, moQtd };

QString Marca(QStringView bloco, TnMarcaOfx marca)
{
    static const std::array<QRegularExpression, moQtd> padroes = [] {
        const char *nomes[moQtd] = {"TRNAMT", "DTPOSTED", "CHECKNUM", "CHKNUM", "REFNUM", "MEMO", "NAME", "FITID"};
        std::array<QRegularExpression, moQtd> r;
        for (int i = 0; i < moQtd; ++i)
            r[i] = QRegularExpression(L("<%1>\\s*([^<\\r\\n]*)").arg(QLatin1String(nomes[i])),
                                      QRegularExpression::CaseInsensitiveOption);
        return r;
    }();
    const QRegularExpressionMatch m = padroes[marca].match(bloco);
    // A bank's text is kept on one line: no control character or line separator reaches a register or a history.
    return m.hasMatch() ? Nutil::UmaLinha(m.captured(1)).trimmed() : QString();
}

// OFC's document type definition holds 7-bit text only: accents are taken off the copy libofx reads (the lines
// keep them, as they are read from the file itself).
QByteArray SemAcentos(const QString &texto)
{
    QString d = texto.normalized(QString::NormalizationForm_D);
    QString s;
    s.reserve(d.size());
    for (const QChar c : d)
        if (c.unicode() < 128)
            s += c;
        else if (c.category() != QChar::Mark_NonSpacing)
            s += QLatin1Char('?');
    return s.toLatin1();
}

// A statement is refused above this size before anything reads it (a month of 100,000 transactions is some 25 MiB).
constexpr qint64 TamanhoMaximoExtrato = 64LL * 1024 * 1024;
// No value of a tag is this long (a MEMO has 255 characters at most); a longer run is refused before libofx reads it.
constexpr qsizetype TamanhoMaximoValorOfx = 64 * 1024;

// Transactions handed to libofx at a time.
constexpr qsizetype TransacoesPorParteOfx = 500;

// The statement as libofx reads it, in parts of TransacoesPorParteOfx transactions: each part is the text before
// the first <STMTTRN>, its transactions and the text after the last </STMTTRN>. A statement of fewer transactions,
// or whose last transaction has no closing tag, is one part: the text itself.
QList<QByteArray> PartesOfx(const QByteArray &fonte)
{
    const QByteArray baixo = fonte.toLower(); // ASCII letters only: the positions are the text's
    QList<qsizetype> inicios;
    for (qsizetype p = baixo.indexOf("<stmttrn>"); p >= 0; p = baixo.indexOf("<stmttrn>", p + 1))
        inicios << p;
    if (inicios.size() <= TransacoesPorParteOfx)
        return {fonte};
    const qsizetype fecha = baixo.indexOf("</stmttrn>", inicios.last());
    if (fecha < 0)
        return {fonte};
    const qsizetype fimUltima = fecha + qsizetype(sizeof("</stmttrn>") - 1);
    const QByteArray antes = fonte.left(inicios.first()), depois = fonte.mid(fimUltima);
    QList<QByteArray> partes;
    for (qsizetype i = 0; i < inicios.size(); i += TransacoesPorParteOfx) {
        const qsizetype j = std::min(i + TransacoesPorParteOfx, inicios.size());
        const qsizetype fim = j < inicios.size() ? inicios[j] : fimUltima;
        partes << antes + fonte.mid(inicios[i], fim - inicios[i]) + depois;
    }
    return partes;
}

TnArquivoExtrato LerOfx(int tipo, const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        Recusar(caminho, 0, L("não foi possível abrir o arquivo (%1).").arg(f.errorString()));
    Narquivofixo::ChecarTamanhoArquivo(caminho, f.size(), TamanhoMaximoExtrato);
    QByteArray bytes = f.readAll();
    const QString texto = Decodificar(bytes);
    f.close();
    const bool ofc = tipo == taeOFC;
    const QString raiz = ofc ? L("OFC") : L("OFX");
    const qsizetype inicio = texto.indexOf(L("<%1>").arg(raiz), 0, Qt::CaseInsensitive);
    if (inicio < 0)
        Recusar(caminho, 0, L("não é um arquivo %1.").arg(raiz));
    // One pass: the lines, and no text between two tags longer than any field of a statement.
    int nLinhas = 1;
    {
        qsizetype desdeMarca = 0;
        int linhaLonga = 0;
        for (const QChar c : texto) {
            if (c == u'\n')
                ++nLinhas;
            if (c == u'<')
                desdeMarca = 0;
            else if (++desdeMarca > TamanhoMaximoValorOfx && linhaLonga == 0)
                linhaLonga = nLinhas;
        }
        if (linhaLonga > 0)
            Recusar(caminho, linhaLonga,
                    L("um valor tem mais de %1 caracteres sem marca; nada foi lido.").arg(TamanhoMaximoValorOfx));
    }
    // A file cut short (a transfer broken off) lacks its closing tag; libofx would hand over what it read.
    if (texto.indexOf(L("</%1>").arg(raiz), inicio, Qt::CaseInsensitive) < 0)
        Recusar(caminho, nLinhas,
                L("o arquivo termina antes do fim do extrato (falta </%1>); nada foi lido.").arg(raiz));

    // What libofx reads: the file itself, or for OFC a copy in 7-bit text. libofx's own reading grows faster than
    // the file, so a long statement is handed to it in parts, each the opening of the file up to its first
    // transaction, some of its transactions and the closing after its last one; the copies go when the reading
    // ends, however it ends.
    TnLeituraOfx leitura;
    {
        const QByteArray fonte = ofc ? SemAcentos(texto) : std::move(bytes);
        const QList<QByteArray> partes = PartesOfx(fonte);
        for (const QByteArray &parte : partes) {
            QTemporaryFile copia;
            QString lido = caminho;
            if (ofc || partes.size() > 1) {
                if (!copia.open() || copia.write(parte) != parte.size() || !copia.flush())
                    Recusar(caminho, 0, L("não foi possível preparar a leitura."));
                lido = copia.fileName();
            }
            LibofxContextPtr ctx = libofx_get_new_context();
            ofx_set_account_cb(ctx, AoLerConta, &leitura);
            ofx_set_transaction_cb(ctx, AoLerTransacao, &leitura);
            const int rc = libofx_proc_file(ctx, QFile::encodeName(lido).constData(), ofc ? OFC : OFX);
            libofx_free_context(ctx);
            if (rc != 0)
                Recusar(caminho, 0, L("o arquivo %1 está malformado; nada foi lido.").arg(raiz));
        }
    }

    TnArquivoExtrato arq;
    arq.Caminho = caminho;
    arq.Banco = Digitos(leitura.Banco).toInt();
    arq.Agencia = Digitos(leitura.Agencia);
    arq.Conta = Digitos(leitura.Conta);

    // Each transaction is taken from its own text (exact amounts, the date as written, accents kept) and must
    // agree with what libofx understood of it.
    static const QRegularExpression abre(L("<STMTTRN>"), QRegularExpression::CaseInsensitiveOption);
    QList<qsizetype> posicoes;
    for (auto it = abre.globalMatch(texto); it.hasNext();)
        posicoes << it.next().capturedStart();
    if (posicoes.size() != leitura.Transacoes.size())
        Recusar(caminho, 0,
                L("foram encontrados %1 lançamentos, mas só %2 puderam ser lidos; nada foi lido.")
                    .arg(posicoes.size())
                    .arg(leitura.Transacoes.size()));
    arq.Linhas.reserve(posicoes.size());
    const QStringView todo(texto);
    int linha = 1;
    qsizetype contadoAte = 0;
    for (qsizetype i = 0; i < posicoes.size(); ++i) {
        const qsizetype fim = i + 1 < posicoes.size() ? posicoes[i + 1] : texto.size();
        const QStringView bloco = todo.sliced(posicoes[i], fim - posicoes[i]);
        // The line numbers are counted on from the previous transaction: the file is walked once.
        linha += int(todo.sliced(contadoAte, posicoes[i] - contadoAte).count(u'\n'));
        contadoAte = posicoes[i];
        const QString valorTexto = Marca(bloco, moTRNAMT).replace(QLatin1Char(','), QLatin1Char('.'));
        const std::optional<Decimal> valor = Decimal::TryParse(valorTexto);
        if (!valor || !leitura.Transacoes[i].ValorValido || *valor != leitura.Transacoes[i].Valor)
            Recusar(caminho, linha, L("valor do lançamento inválido (\"%1\").").arg(Marca(bloco, moTRNAMT)));
        const QString dataTexto = Marca(bloco, moDTPOSTED).left(8);
        const QDate data = QDate::fromString(dataTexto, L("yyyyMMdd"));
        if (!data.isValid())
            Recusar(caminho, linha, L("data do lançamento inválida (\"%1\").").arg(Marca(bloco, moDTPOSTED)));
        TnLinhaExtrato l;
        l.Linha = linha;
        l.Data = data;
        l.TipoMov = valor->Sign() < 0 ? -1 : 1;
        l.Valor = valor->Sign() < 0 ? -*valor : *valor;
        l.Documento = Marca(bloco, moCHECKNUM);
        if (l.Documento.isEmpty())
            l.Documento = Marca(bloco, moCHKNUM);
        if (l.Documento.isEmpty())
            l.Documento = Marca(bloco, moREFNUM);
        l.Historico = Marca(bloco, moMEMO);
        if (l.Historico.isEmpty())
            l.Historico = Marca(bloco, moNAME);
        l.Identificador = Marca(bloco, moFITID);
        arq.Linhas << l;
    }
    return arq;
}

// ---------------------------------------------------------------- CNAB 240 (FEBRABAN statement, segment E)

TnArquivoExtrato LerCnab240(int tipo, const QString &caminho)
{
    const QList<Narquivofixo::TnLinhaArquivo> linhas =
        Narquivofixo::LerLinhasArquivoFixo(caminho, TamanhoMaximoExtrato);
    TnArquivoExtrato arq;
    arq.Caminho = caminho;
    const int banco = BancoDoTipo(tipo);
    bool temHeader = false, temTrailer = false;
    for (const auto &ln : linhas) {
        const QString &r = ln.Texto;
        if (r.trimmed().isEmpty())
            continue;
        if (r.size() != 240)
            Recusar(caminho, ln.Numero, L("o registro tem %1 posições; o leiaute CNAB 240 tem 240.").arg(r.size()));
        const auto campo = [&](int i, int f) { return r.mid(i - 1, f - i + 1); };
        // The combo names CEF's layout 373; its files carry the bank's number, 104.
        const int doRegistro = campo(1, 3).toInt();
        if (doRegistro != banco && !(tipo == taeCef240 && doRegistro == 373))
            Recusar(caminho, ln.Numero,
                    L("o registro é do banco %1, não do banco %2 escolhido.")
                        .arg(campo(1, 3))
                        .arg(banco, 3, 10, QLatin1Char('0')));
        const QChar registro = r.at(7);
        if (temTrailer)
            Recusar(caminho, ln.Numero, L("há registros depois do trailer do arquivo."));
        if (registro == QLatin1Char('0')) {
            temHeader = true;
            arq.Banco = banco;
        } else if (!temHeader) {
            Recusar(caminho, ln.Numero, L("o arquivo não começa pelo header do arquivo."));
        } else if (registro == QLatin1Char('1')) {
            if (campo(9, 9) != L("E"))
                Recusar(caminho, ln.Numero,
                        L("o lote não é de extrato para conciliação (operação \"%1\").").arg(campo(9, 9)));
            arq.Agencia = Digitos(campo(53, 57));
            arq.Conta = Digitos(campo(59, 71));
        } else if (registro == QLatin1Char('3')) {
            if (campo(14, 14) != L("E"))
                Recusar(caminho, ln.Numero, L("segmento \"%1\" desconhecido num extrato.").arg(campo(14, 14)));
            TnLinhaExtrato l;
            l.Linha = ln.Numero;
            l.Data = QDate::fromString(campo(143, 150), L("ddMMyyyy"));
            if (!l.Data.isValid())
                Recusar(caminho, ln.Numero, L("data do lançamento inválida (\"%1\").").arg(campo(143, 150)));
            const QString valor = campo(151, 168);
            static const QRegularExpression digitos(L("^\\d{18}$"));
            if (valor.size() != 18 || !digitos.match(valor).hasMatch())
                Recusar(caminho, ln.Numero, L("valor do lançamento inválido (\"%1\").").arg(valor));
            l.Valor = Decimal::FromRaw(valor.toLongLong(), 2);
            const QString dc = campo(169, 169);
            if (dc != L("D") && dc != L("C"))
                Recusar(caminho, ln.Numero, L("tipo de lançamento \"%1\" (deve ser D ou C).").arg(dc));
            l.TipoMov = dc == L("C") ? 1 : -1;
            l.Historico = Nutil::UmaLinha(campo(177, 201)).trimmed();
            l.Documento = Nutil::UmaLinha(campo(202, 240)).trimmed();
            l.Identificador = L("%1%2%3%4").arg(campo(143, 150), valor, dc, l.Documento);
            arq.Linhas << l;
        } else if (registro == QLatin1Char('5')) {
            // lot trailer: nothing to take
        } else if (registro == QLatin1Char('9')) {
            temTrailer = true;
        } else {
            Recusar(caminho, ln.Numero, L("tipo de registro \"%1\" desconhecido.").arg(registro));
        }
    }
    if (!temTrailer)
        Recusar(caminho, linhas.isEmpty() ? 0 : linhas.last().Numero,
                L("o arquivo termina sem o trailer do arquivo; nada foi lido."));
    return arq;
}

} // namespace

QString SoDigitos(const QString &texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    while (d.size() > 1 && d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    return d;
}

QStringList TiposArquivoExtrato()
{
    return {L("OFC=1"),
            L("OFX=2"),
            L("748 Sicredi - CNAB 240=3"),
            L("041 Banrisul - CNAB 240=4"),
            L("237 Bradesco - CNAB 240=5"),
            L("027 Besc - CNAB 240=6"),
            L("237 Bradesco - CNAB 200=7"),
            L("341 Itaú - CNAB 200=8"),
            L("341 Itaú - CNAB 240=9"),
            L("399 HSBC - CNAB 240=10"),
            L("373 CEF - CNAB 240=11")};
}

int BancoDoTipo(int tipo)
{
    switch (tipo) {
    case taeSicredi240:
        return 748;
    case taeBanrisul240:
        return 41;
    case taeBradesco240:
    case taeBradesco200:
        return 237;
    case taeBesc240:
        return 27;
    case taeItau200:
    case taeItau240:
        return 341;
    case taeHsbc240:
        return 399;
    case taeCef240:
        return 104;
    default:
        return 0;
    }
}

TnArquivoExtrato LerArquivoExtrato(int tipo, const QString &caminho)
{
    TnArquivoExtrato arq;
    switch (tipo) {
    case taeOFC:
    case taeOFX:
        arq = LerOfx(tipo, caminho);
        break;
    case taeSicredi240:
    case taeBanrisul240:
    case taeBradesco240:
    case taeBesc240:
    case taeItau240:
    case taeHsbc240:
    case taeCef240:
        arq = LerCnab240(tipo, caminho);
        break;
    default:
        Recusar(caminho, 0, L("este tipo de arquivo de extrato (%1) não é lido nesta instalação.").arg(tipo));
    }
    // Lines without an id of the bank's get one from their contents; equal lines are told apart by their order,
    // so the same file read again gives the same ids.
    QHash<QString, int> vistos;
    for (TnLinhaExtrato &l : arq.Linhas) {
        if (l.Identificador.isEmpty())
            l.Identificador = L("%1|%2|%3|%4")
                                  .arg(l.Data.toString(L("yyyyMMdd")), l.Valor.ToString())
                                  .arg(l.TipoMov)
                                  .arg(l.Documento);
        const int n = vistos[l.Identificador]++;
        if (n > 0)
            l.Identificador += L("#%1").arg(n);
    }
    return arq;
}

} // namespace Nextrato
