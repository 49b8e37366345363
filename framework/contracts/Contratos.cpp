// The interfaces' destructors live here, so that their type information is one, shared by every module.
#include "framework/contracts/AjusteHistoricos.h"
#include "framework/contracts/AreaTrabalho.h"
#include "framework/contracts/BoletoGrafico.h"
#include "framework/contracts/CaixaItem.h"
#include "framework/contracts/ContaRecebidaRetorno.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/contracts/GerarContabilizacao.h"
#include "framework/contracts/IntegracaoRecebimentoCR.h"
#include "framework/contracts/IntegracaoVendaVista.h"
#include "framework/contracts/LancamentoContabil.h"
#include "framework/contracts/LancamentoGerencial.h"
#include "framework/contracts/MigracaoFinanceira.h"
#include "framework/contracts/ReciboDuplicata.h"
#include "framework/contracts/RemessaRegistros.h"
#include "framework/contracts/SimplesNacionalNfse.h"
#include "framework/core/Exceptions.h"

IKalvoIntegracaoVendaVista::~IKalvoIntegracaoVendaVista() = default;
IKalvoIntegracaoRecebimentoCR::~IKalvoIntegracaoRecebimentoCR() = default;
IKalvoLancamentoContabil::~IKalvoLancamentoContabil() = default;
IKalvoGerarContabilizacao::~IKalvoGerarContabilizacao() = default;
QList<TnMensagemContabilizacao> IKalvoGerarContabilizacao::GerarContabilizacao(const TnParametrosContabilizacao &)
{
    throw EnException(QStringLiteral("Esta geração da contabilização atende somente notas fiscais."));
}
IKalvoMigracaoFinanceira::~IKalvoMigracaoFinanceira() = default;
IGerarLoteRpsComDadosSimplesNacional::~IGerarLoteRpsComDadosSimplesNacional() = default;
IKalvoRemessaRegistros::~IKalvoRemessaRegistros() = default;
IKalvoContaRecebidaRetorno::~IKalvoContaRecebidaRetorno() = default;
IKalvoCaixaItem::~IKalvoCaixaItem() = default;
IKalvoBoletoGrafico::~IKalvoBoletoGrafico() = default;
IKalvoLancamentoGerencial::~IKalvoLancamentoGerencial() = default;
IKalvoAjusteHistoricos::~IKalvoAjusteHistoricos() = default;
IKalvoAreaTrabalho::~IKalvoAreaTrabalho() = default;
IKalvoReciboDuplicata::~IKalvoReciboDuplicata() = default;

bool nClasseDisponivel(const QString &className)
{
    const TnClassInfo *info = nFindClass(className);
    return info && info->factory;
}

namespace
{
TnEscritorioSimplesNacional &ServicoSimplesNacional()
{
    static TnEscritorioSimplesNacional s;
    return s;
}
} // namespace

void SetEscritorioSimplesNacional(TnEscritorioSimplesNacional servico)
{
    ServicoSimplesNacional() = std::move(servico);
}

bool TemServicoSimplesNacional()
{
    return bool(ServicoSimplesNacional());
}

bool PegarDadosSimplesNacional(int codigoEscrit, TnEscritorioSimplesNacionalDados &dados)
{
    dados = {};
    return ServicoSimplesNacional() && ServicoSimplesNacional()(codigoEscrit, dados);
}
