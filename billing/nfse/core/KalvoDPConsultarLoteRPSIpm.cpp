// The lot consultation of systems 4 and 5 (IPM): no web service; the desktop sender leaves one answer file per RPS.
#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"

#include "billing/nfse/core/KalvoEmissorIpm.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QFile>
#include <QFileInfo>

using namespace Nutildb;

QString TKalvoDPConsultarLoteRPS::ExtrairXmlRelevanteDeRetornoIPM(const QString &nomeArqXML)
{
    // The desktop program writes ISO-8859-1 as its declaration says; anything else is read as UTF-8.
    QFile f(nomeArqXML);
    if (!f.open(QIODevice::ReadOnly))
        throw EnException(L("O arquivo de retorno %1 não pôde ser lido.").arg(nomeArqXML));
    const QByteArray bytes = f.readAll();
    const QString texto =
        bytes.left(100).toLower().contains("iso-8859-1") ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
    const qsizetype i = texto.indexOf(L("<codigo_html>"));
    return i < 0 ? texto : texto.left(i) + L("</retorno>");
}

void TKalvoDPConsultarLoteRPS::ConsultarLoteRPSIPM()
{
    TnSQLResult lote = AbrirSQL(L("select NUMERONSINICIO, NUMERONSFIM, SERIERPSORIGINAL from LOTERPSPROTOCOLO where "
                                  "CODIGOESCRIT = ? and NUMEROLOTERPS = ?"),
                                {FParCodigoEscrit, FParNumeroLoteRPS});
    lote->First();
    if (lote->IsEmpty())
        return;
    const int inicio = lote->FieldByName(L("NUMERONSINICIO"))->AsInteger();
    const int fim = lote->FieldByName(L("NUMERONSFIM"))->AsInteger();
    const QString serie = lote->FieldByName(L("SERIERPSORIGINAL"))->AsString().trimmed();
    const QString aspas = L("\"");
    for (int rps = inicio; rps <= fim; ++rps) {
        const QString arquivo = nEmissorIpm::ArquivoEm(nEmissorIpm::PastaRetorno(),
                                                       L("s_%1-%2-%3.xml").arg(FParNumeroLoteRPS).arg(serie).arg(rps));
        if (QFileInfo(arquivo).size() <= 0) {
            MsgTree(tmAviso, L("RPS ") + aspas + serie + L(" ") + QString::number(rps) + aspas +
                                 L(" ainda não foram processados pelo sistema da prefeitura:"));
            continue;
        }
        std::unique_ptr<TnXMLDocument> doc;
        try {
            doc = TnXMLDocument::CarregarTexto(ExtrairXmlRelevanteDeRetornoIPM(arquivo));
        } catch (const EnException &) {
            TnMsgTreeNode *erro =
                MsgTree(tmErro, L("RPS ") + aspas + serie + L(" ") + QString::number(rps) + aspas +
                                    L(" apresentou problemas ao ser processado pelo sistema da prefeitura. NFSe não "
                                      "gerada"));
            MsgTree(tmInformacao, L("O arquivo de retorno %1 não é um XML válido.").arg(arquivo), erro);
            continue;
        }
        const TnXmlNode raiz = doc->Raiz();
        const QString numero = nXml::ValueTagOrEmpty(raiz, L("numero_nfse")).trimmed();
        if (numero.isEmpty()) {
            TnMsgTreeNode *erro =
                MsgTree(tmErro, L("RPS ") + aspas + serie + L(" ") + QString::number(rps) + aspas +
                                    L(" apresentou problemas ao ser processado pelo sistema da prefeitura. NFSe não "
                                      "gerada"));
            MsgTree(tmInformacao, raiz.PrimeiroFilho().PrimeiroFilho().Texto().trimmed(), erro);
            continue;
        }
        // The desktop program writes its dates as dd/mm/yyyy (with the time or not); another form is an error.
        const QString data = nXml::ValueTagOrEmpty(raiz, L("data_nfse")).trimmed();
        QDateTime emissao;
        for (const char *formato : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"})
            if (!emissao.isValid())
                emissao = QDateTime::fromString(data, L(formato));
        if (!emissao.isValid())
            throw EnException(L("A data \"%1\" da NFS-e nº %2 (RPS %3 série %4) não pôde ser lida.")
                                  .arg(data, numero)
                                  .arg(rps)
                                  .arg(serie));
        // Each RPS on its own: one already stored stays when a later one fails.
        ExecutarSQLDireto(L("update SERVICONOTACOMPLEM set NFSESTATUS = ?, NFSECODIGOVERIF = ?, NFSEDATAEMISSAO = ?, "
                            "NFSENUMERO = ? where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                          {L("1"), nXml::ValueTagOrEmpty(raiz, L("cod_verificador_autenticidade")).trimmed(), emissao,
                           numero, FParCodigoEscrit, serie, rps});
        TnMsgTreeNode *ok =
            MsgTree(tmSucesso, L("NFSe nº ") + numero + L(" gerada pelo sistema da prefeitura com sucesso"));
        MsgTree(tmInformacao, L("RPS ") + serie + L(" ") + QString::number(rps), ok);
    }
}
