// The opening of a file layout's run and its taker checks.
#include "billing/nfse/cities_more/KalvoLoteArquivoApoio.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"

using nAbrasf2::Campo;
using nAbrasf2::Nulo;

namespace nLoteArquivo
{
bool Iniciar(TKalvoGerarArqRPS &g)
{
    g.ValidarCarregarParametros();
    g.CarregarAliquotaISSPadrao();
    g.FNumeroLote = g.Param(L("pLote")).GetAsString().trimmed();
    if (g.FNumeroLote.isEmpty())
        g.FNumeroLote = QString::number(g.FParLote);
    g.FOcorreramErros = false;
    g.AbrirCurCfgEscritorio();
    if (g.RelatarNotasForaDoLote(true) == 0) {
        g.MsgTree(tmAviso, L("Não existem notas fiscais com o número dentro da faixa informada."));
        return false;
    }
    g.CarregarCfgEscritorio();
    g.FCfgEscritorio.AliquotaIssPadrao = g.FAliquotaISSPadrao;
    g.FDeduzirRessarcimentos = g.FCfgEscritorio.DeduzirRessarcimentos;
    g.FSomarDescontos = g.FCfgEscritorio.SomarTroco;
    g.AbrirCurServicoNotaComplem();
    return true;
}

TnTomadorVerificado VerificarTomador(TKalvoGerarArqRPS &g)
{
    TnClientDataSet *notas = g.curCFGESCRITORIO();
    const QString cliente = Campo(notas, "CODIGOCLIENTE");
    auto problema = [&](const char *texto, const QString &valor) {
        g.MsgTree(tmAviso, L("Cliente ") + cliente + L(texto) + valor);
        g.FOcorreramErros = true;
    };
    TnTomadorVerificado t;
    t.Documento = Nutil::LimparStrToAlphaNumeric(Campo(notas, "TOMADOR_DOC"));
    if (!Nutil::ValidarInscrFederal(t.Documento))
        problema(" com CPF/CNPJ invalidos :", t.Documento);
    if (Nulo(notas, "TOMADOR_RAZAO"))
        problema(" com RAZAO SOCIAL incorreto :", Campo(notas, "TOMADOR_RAZAO"));
    t.Cep = Nutil::LimparStrToAlphaNumeric(Campo(notas, "CEPENDERCLIENTE"));
    if (t.Cep.size() != 8)
        problema(" com CEP incorreto :", Campo(notas, "CEPENDERCLIENTE"));
    if (Campo(notas, "LOGRADCLIENTE").isEmpty())
        problema(" com LOGRADOURO incorreto :", Campo(notas, "LOGRADCLIENTE"));
    t.Numero = Campo(notas, "NUMENDERCLIENTE").toInt(&t.NumeroInteiro);
    if (Nulo(notas, "NUMENDERCLIENTE"))
        problema(" com NUMERO incorreto :", Campo(notas, "NUMENDERCLIENTE"));
    if (Campo(notas, "BAIRROENDERCLIENTE").isEmpty())
        problema(" com BAIRRO incorreto :", Campo(notas, "BAIRROENDERCLIENTE"));
    return t;
}
} // namespace nLoteArquivo
