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
    return nEmissorIpm::ExtrairXmlRelevante(nomeArqXML);
}

void TKalvoDPConsultarLoteRPS::ConsultarLoteRPSIPM()
{
    TnSQLResult lote = AbrirSQL(L("select NUMERONSINICIO, NUMERONSFIM, SERIERPSORIGINAL, DATAEMISSAO from "
                                  "LOTERPSPROTOCOLO where CODIGOESCRIT = ? and NUMEROLOTERPS = ?"),
                                {FParCodigoEscrit, FParNumeroLoteRPS});
    lote->First();
    if (lote->IsEmpty())
        return;
    const int inicio = lote->FieldByName(L("NUMERONSINICIO"))->AsInteger();
    const int fim = lote->FieldByName(L("NUMERONSFIM"))->AsInteger();
    const QString serie = lote->FieldByName(L("SERIERPSORIGINAL"))->AsString().trimmed();
    // The office is in the answer's name; an answer file older than the lot's record answers an earlier lot of the
    // same number.
    const QDateTime registrado = lote->FieldByName(L("DATAEMISSAO"))->AsDateTime();
    const QString aspas = L("\"");
    for (int rps = inicio; rps <= fim; ++rps) {
        const QString arquivo = nEmissorIpm::ArquivoEm(
            nEmissorIpm::PastaRetorno(),
            nEmissorIpm::NomeRetorno(nEmissorIpm::NomePedidoRps(FParCodigoEscrit, FParNumeroLoteRPS, serie, rps)));
        if (!nEmissorIpm::RetornoPresente(arquivo, registrado)) {
            MsgTree(tmAviso, L("RPS ") + aspas + serie + L(" ") + QString::number(rps) + aspas +
                                 L(" ainda não foram processados pelo sistema da prefeitura:"));
            continue;
        }
        nEmissorIpm::RegistrarRetornoRps(*this, FParCodigoEscrit, serie, rps, arquivo,
                                         aspas + serie + L(" ") + QString::number(rps) + aspas);
    }
}
