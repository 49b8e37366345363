// The IPM desktop sender's exchange folders.
#include "billing/nfse/core/KalvoEmissorIpm.h"

#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Settings.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/PowerParam.h"
#include "framework/xml/XmlDocument.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace nEmissorIpm
{
QString PastaTroca()
{
    const QString padrao = QDir(TnSettings::Instance().DataDir()).filePath(L("NFSe/IPM/eletron"));
    const QString pasta = TnSettings::Instance().Value(L("nfse/ipm/pastaEletron"), padrao).toString().trimmed();
    return QDir(pasta.isEmpty() ? padrao : pasta).absolutePath() + u'/';
}

QString PastaEntrada()
{
    return PastaTroca() + L("entrada/");
}

QString PastaRetorno()
{
    return PastaTroca() + L("retorno/");
}

QString ArquivoEm(const QString &pasta, const QString &nome)
{
    bool simples = !nome.isEmpty() && nome != L(".") && !nome.contains(L(".."));
    for (const QChar c : nome)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            simples = false;
    if (!simples)
        throw EnException(L("O nome de arquivo \"%1\" não pode ser usado na pasta de troca do emissor de NFS-e.")
                              .arg(QString(nome).replace(QRegularExpression(L("[\\x00-\\x1f]")), L("?"))));
    return QDir(pasta).filePath(nome);
}

QString NomePedidoRps(int codigoEscrit, int lote, const QString &serie, int rps)
{
    return L("%1-%2-%3-%4.xml").arg(QString::number(codigoEscrit), QString::number(lote), serie, QString::number(rps));
}

QString NomePedidoCancelamento(int codigoEscrit, const QString &nfse)
{
    return L("Canc-NFSe-%1-%2.xml").arg(QString::number(codigoEscrit), nfse);
}

QString NomeRetorno(const QString &pedido)
{
    return L("s_") + pedido;
}

namespace
{
// A process of the system with the program's name (the kernel keeps the first 15 characters of a name).
bool ProcessoIpmEmExecucao()
{
    static const QString nome = L("ipmNFSeApp.exe");
    QDirIterator it(L("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile f(it.next() + L("/comm"));
        if (f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).trimmed() == nome.left(15))
            return true;
    }
    return false;
}
} // namespace

bool EmissorEmExecucao()
{
    const QString s = TnSettings::Instance().Value(L("nfse/ipm/emissorEmExecucao")).toString().trimmed();
    if (s == L("1") || s == L("0"))
        return s == L("1");
    return ProcessoIpmEmExecucao();
}

bool RetornoPresente(const QString &arquivo, const QDateTime &desde)
{
    const QFileInfo f(arquivo);
    if (f.size() <= 0)
        return false;
    // Two seconds of slack for file systems that keep coarse times.
    return !desde.isValid() || f.lastModified() >= desde.addSecs(-2);
}

bool EsperarRetornos(const QStringList &arquivos, const QDateTime &desde)
{
    const int ms = TnSettings::Instance().Value(L("nfse/ipm/esperaRetornoMs"), 10000).toInt();
    QDeadlineTimer prazo(qMax(0, ms));
    for (;;) {
        bool todos = true;
        for (const QString &a : arquivos)
            if (!RetornoPresente(a, desde))
                todos = false;
        if (todos)
            return true;
        if (prazo.hasExpired())
            return false;
        QThread::msleep(qMin<qint64>(100, qMax<qint64>(1, prazo.remainingTime())));
    }
}

QString ExtrairXmlRelevante(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EnException(L("O arquivo de retorno %1 não pôde ser lido.").arg(arquivo));
    const QByteArray bytes = f.readAll();
    const QString texto =
        bytes.left(100).toLower().contains("iso-8859-1") ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
    const qsizetype i = texto.indexOf(L("<codigo_html>"));
    return i < 0 ? texto : texto.left(i) + L("</retorno>");
}

bool RegistrarRetornoRps(TnDMPowerParam &processo, int codigoEscrit, const QString &serie, int rps,
                         const QString &arquivo, const QString &rotulo)
{
    const auto erro = [&](const QString &detalhe) {
        TnMsgTreeNode *no = processo.MsgTree(tmErro, L("RPS ") + rotulo +
                                                         L(" apresentou problemas ao ser processado pelo sistema da "
                                                           "prefeitura. NFSe não gerada"));
        processo.MsgTree(tmInformacao, detalhe, no);
        processo.MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo ") + arquivo);
        processo.ItensRecusados(1);
        return false;
    };
    std::unique_ptr<TnXMLDocument> doc;
    try {
        doc = TnXMLDocument::CarregarTexto(ExtrairXmlRelevante(arquivo));
    } catch (const EnException &) {
        return erro(L("O arquivo de retorno %1 não é um XML válido.").arg(arquivo));
    }
    const TnXmlNode raiz = doc->Raiz();
    const QString numero = nXml::ValueTagOrEmpty(raiz, L("numero_nfse")).trimmed();
    if (numero.isEmpty())
        return erro(raiz.PrimeiroFilho().PrimeiroFilho().Texto().trimmed());
    // The desktop program writes its dates as dd/mm/yyyy (with the time or not); another form is not stored.
    const QString data = nXml::ValueTagOrEmpty(raiz, L("data_nfse")).trimmed();
    QDateTime emissao;
    for (const char *formato : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"})
        if (!emissao.isValid())
            emissao = QDateTime::fromString(data, L(formato));
    if (!emissao.isValid())
        return erro(L("A data \"%1\" da NFS-e nº %2 não pôde ser lida.").arg(data, numero));
    // Each RPS on its own: one already stored stays when a later one fails. The store and what it tells are the
    // lot consultations': an RPS without complement is named, one stored before counts as such.
    TNFSeGerada n;
    n.CodigoEscrit = QString::number(codigoEscrit);
    n.SerieRps = serie;
    n.NumeroRps = QString::number(rps);
    n.NumeroNfse = numero;
    n.CodigoVerificacao = nXml::ValueTagOrEmpty(raiz, L("cod_verificador_autenticidade")).trimmed();
    n.DataEmissao = data;
    const TnNfseArmazenadas a = AtualizarDadosServicoNotaComplem({n});
    // A generator storing the answers to its own send counts them in its own run.
    if (!RelatarNfseSemComplemento(processo, a))
        processo.ItemGravado(int(a.Gravadas.size()));
    if (a.Gravadas.isEmpty())
        return false;
    TnMsgTreeNode *ok =
        processo.MsgTree(tmSucesso, L("NFSe nº ") + numero + L(" gerada pelo sistema da prefeitura com sucesso"));
    processo.MsgTree(tmInformacao, L("RPS \"") + serie + L(" ") + QString::number(rps) + L("\""), ok);
    processo.MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo ") + arquivo);
    return true;
}
} // namespace nEmissorIpm
