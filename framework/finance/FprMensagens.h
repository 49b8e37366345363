// Texts of the financial domain that several financial classes show.
#pragma once

#include <QString>

namespace TFprMensagens
{
QString ContaNaoLocalizada();
QString ContaAnalitica();
QString TrocarTipoContaComLcto();
QString TrocarModalidadeContaComLcto();
QString ContaSelecionadaJaEstaVinculada(int conta);
QString CentroCustoAnalitica();
QString ContaSemRateio();
QString RelContaCenCustoValConta();
QString TrocarTipoCentroCustoComLcto();
QString ConfiguracaoNaoLocalizada();
QString ContaEmUso();
QString CentroCustoEmUso();
} // namespace TFprMensagens

namespace TFprPercentual
{
QString MaximoPercentual();
}

// Texts of the chart structures.
namespace Zrconsts
{
QString nCtbSValidarPrimDigClassificacao(const QString &grupo);
QString nCtbSFormatoMascGrupoInvalido(const QString &grupo);
QString nCtbSFaltaConfigCentroCusto();
} // namespace Zrconsts

// The long description of a transaction purpose (1 receipt, 2 payment, 3 movement).
namespace TFprListDescricao
{
QString DescricaoFinalidadeAcertoExtenso(int finalidade);
}
