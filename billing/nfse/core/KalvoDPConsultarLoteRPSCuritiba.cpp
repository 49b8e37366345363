// The lot consultation of system 13 (the Curitiba family), through the city's own client.
#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"
#include "billing/nfse/core/KalvoWebServiceNFSePR0094.h"
#include "framework/core/Literal.h"
#include "framework/nfse/CfgNfse.h"

// Configures the city's client from the lot's data and the office's NFS-e settings, runs it once
// and reports the result. PegarDadosConsulta must come first, as the client is filled from the
// members it serves. NFS-e are stored only when the client reports success; otherwise its messages
// are shown as errors. Both outcomes end with the name of the answer file.
void TKalvoDPConsultarLoteRPS::ConsultarLoteRPSAbrasf()
{
    PegarDadosConsulta();
    const auto cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    TConsultadorLoteRPSEspecCuritibaPR c;
    c.FCnpjPrestador = FCnpjEscrit;
    c.FInscrMunicPrestador = FInscrMunicEscrit;
    c.FProtocolo = FProtocolo;
    c.FLote = FParNumeroLoteRPS;
    c.FPathLog = FParPastaDestino + L("Log/");
    c.FPath = FParPastaDestino;
    c.FCodigoEscrit = FParCodigoEscrit;
    c.FUrl = cfg->ExtrairURLDaCfgNfse(L("Url"), true);
    // The three SOAP actions are prefixed with the namespace the client already holds after
    // construction; nothing here sets it.
    c.FSoapAction = c.FNsServico + L("ConsultarLoteRps");
    c.FSoapActionSituacao = c.FNsServico + L("ConsultarSituacaoLoteRps");
    c.FSoapActionValidarXml = c.FNsServico + L("ValidarXml");
    c.FCertSelecionado = PegarCert();
    c.FHomologacao = cfg->Homologacao();
    c.FSegredos = cfg->Segredos();
    const TRetornoWS r = c.Consultar();
    if (r.Sucesso) {
        // The lines shown under the title describe the NFS-e that were stored, not all those the
        // answer listed.
        const TnNfseArmazenadas a = AtualizarDadosServicoNotaComplem(r.Nfse);
        MostrarMensagemNaTree(r.Titulo, tmSucesso, MontarArrayDescrNFSeGeradas(a.Gravadas));
        RelatarNfseSemComplemento(*this, a);
    } else {
        MostrarMensagemNaTree(r.Titulo, tmErro, r.Mensagens);
    }
    MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo: ") + r.NomeArquivoResposta);
}
