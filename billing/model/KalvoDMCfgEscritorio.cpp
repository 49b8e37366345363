// Office finance configuration: fields, their enabled and required states, the validations and the accounting
// switch kept equal in the financial module's configuration.
#include "billing/model/KalvoDMCfgEscritorio.h"

#include "billing/model/KalvoDMExcecao.h"
#include "billing/model/KalvoDMExcecaoISS.h"
#include "billing/model/KalvoDMLeiTransparencia.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Hooks.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/MacrosComplemento.h"
#include "framework/modules/MenuModel.h"

namespace
{

bool Eh(const TnField *f, const char *name)
{
    return f && f->FieldName().compare(L(name), Qt::CaseInsensitive) == 0;
}

// One tax: its rate, collection code and variation, accounting table and label.
struct Imposto {
    const char *nome;
    const char *aliquota;
    const char *codigo;
    const char *variacao;
    const char *tabela; // nullptr: the tax has no accounting table of its own
    const char *grupo;  // tax group its code must belong to
};

const Imposto kISS{"ISS", "ALIQISS", "CODIGOIMPOSTOISS", "VARIACAOIMPOSTOISS", nullptr, "3.01"};
const Imposto kIRRF{"IRRF", "ALIQIRRF", "CODIGOIMPOSTOIRRF", "VARIACAOIMPOSTOIRRF", "CODIGOTABCTBFINIRRF", "1.02"};
const Imposto kINSS{"INSS", "ALIQINSS", "CODIGOIMPOSTOINSS", "VARIACAOIMPOSTOINSS", "CODIGOTABCTBFININSS", "4.02"};
const Imposto kCSLL{"CSLL", "ALIQCSLL", "CODIGOIMPOSTOCSLL", "VARIACAOIMPOSTOCSLL", "CODIGOTABCTBFINCSLL", "1.11"};
const Imposto kPIS{"PIS", "ALIQPIS", "CODIGOIMPOSTOPIS", "VARIACAOIMPOSTOPIS", "CODIGOTABCTBFINPIS", "1.11"};
const Imposto kCOFINS{"COFINS", "ALIQCOFINS", "CODIGOIMPOSTOCOFINS", "VARIACAOIMPOSTOCOFINS", "CODIGOTABCTBFINCOFINS",
                      "1.11"};
const Imposto kPISCOFINSCSLL{"PIS/COFINS/CSLL", nullptr, "CODIGOIMPOSTOPISCOFINSCSLL", "VARIACAOIMPOSTOPISCOFINSCSLL",
                             nullptr,           "1.11"};

// The taxes whose accounting table follows their rate, in the order the rules take them.
const Imposto *const kComTabela[] = {&kIRRF, &kCSLL, &kPIS, &kCOFINS, &kINSS};

const QStringList kTabelasContabeis = {L("CODIGOTABCTBFINIRRF"), L("CODIGOTABCTBFINCSLL"),
                                       L("CODIGOTABCTBFINPIS"),  L("CODIGOTABCTBFINCOFINS"),
                                       L("CODIGOTABCTBFININSS"), L("CODIGOTABCTBFINISSRETIDO")};
const QStringList kHistoricosContabeis = {L("CODIGOHISTCTBCLIENTE"), L("CODIGOHISTCTBCLIENTERECEB"),
                                          L("CODIGOHISTCTBFORN"), L("CODIGOHISTCTBFORNRECEB")};
const QStringList kComplementosContabeis = {L("COMPLHISTCTBCLIENTE"), L("COMPLHISTCTBCLIENTERECEB"),
                                            L("COMPLHISTCTBFORN"), L("COMPLHISTCTBFORNRECEB")};
const QStringList kIntegracaoRecebimentos = {L("CODIGOCAIXAPLANORCTOMULTA"),
                                             L("CODIGOCAIXAPLANORCTOJURO"),
                                             L("CODIGOCAIXAPLANORCTODCTO"),
                                             L("CODIGOCAIXAPLANORCTOTARIFA"),
                                             L("CODIGOSERVICOESCRITTROCO"),
                                             L("CODIGOHISTMULTAREC"),
                                             L("CODIGOHISTJUROSREC"),
                                             L("CODIGOHISTDESCONTOREC"),
                                             L("CODIGOHISTTARIFASREC"),
                                             L("CODIGOHISTTROCOREC"),
                                             L("CODIGOCONTAIRRF"),
                                             L("CODIGOHISTIRRF"),
                                             L("CODIGOCONTACSLL"),
                                             L("CODIGOHISTCSLL"),
                                             L("CODIGOCONTAPIS"),
                                             L("CODIGOHISTPIS"),
                                             L("CODIGOCONTACOFINS"),
                                             L("CODIGOHISTCOFINS"),
                                             L("CODIGOCONTAISS"),
                                             L("CODIGOHISTISS"),
                                             L("CODIGOCONTAINSS"),
                                             L("CODIGOHISTINSS")};
const QStringList kTransparencia = {L("USALEITRANSPARENCIA"),     L("CODIGOSERVICOIBPT"),    L("CODIGOLEITRANSP"),
                                    L("USAALIQUOTAPADRAOTRANSP"), L("ALIQUOTAPADRAOTRANSP"), L("VALORLIQUIDOTRANSP"),
                                    L("LEITRANSPITEMNS")};

const QStringList kSimNao = {L("Não=0"), L("Sim=1")};
const QStringList kMacrosContabeis = {L("Número da Nota Fiscal [NUMNOT]"), L("Nome do Serviço [NOMSER]"),
                                      L("Nome do Cliente [NOMCLI]"),       L("Nome do Fornecedor/Cliente [NOMFOR]"),
                                      L("Observação do Caixa [OBSERV]"),   L("Data Geração [COMPET]"),
                                      L("Número da NFSE [NUMNFS]")};
const QStringList kMacrosRecebimentos = {L("Nome do Cliente [NOMECLIFOR]"), L("Nome do Serviço [NOMSER]"),
                                         L("Documento [NRDOCUMENTO]"), L("Observação [OBS]")};

// The municipality whose offices keep the electronic fiscal document authorization code (AEDF).
constexpr int kMunicipioAEDF = 4205407;

int ComoInteiro(const QVariant &v)
{
    if (nValor::IsNull(v))
        return 0;
    bool ok = false;
    const int n = nValor::AsString(v).trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// ---------------------------------------------------------------- office helpers

int PegarCodigoRaisMunicEscrit(int codigoEscrit, TnDMConexao *con)
{
    return ComoInteiro(nDMSQLDataSet::PegarValorCampo(
        L("ESCRITORIO E join ESTAB ES on ES.CODIGOEMPRESA = E.CODIGOEMPRESA and ES.CODIGOESTAB = E.CODIGOESTAB "
          "join MUNICIPIO MU on MU.SIGLAESTADO = ES.SIGLAESTADO and MU.CODIGOMUNIC = ES.CODIGOMUNIC"),
        L("MU.CODIGORAIS"), L("E.CODIGOESCRIT = ?"), {codigoEscrit}, con));
}

namespace KalvoCfgEscritorioTextos
{
QString ServicoTroco()
{
    return L("O serviço de troco do recebimento deve ser do tipo \"troco\"");
}
QString ImpostoIncorreto(const QString &imposto, const QString &grupo)
{
    // Where the clerk mends it: the tax register's "Grupo" of the code typed.
    return L("Imposto (código de recolhimento e variação) incorreto para %1! O imposto informado precisa estar "
             "cadastrado com o Grupo \"%2\" em Cadastros > Fiscal > Impostos.")
        .arg(imposto, grupo);
}
QString LeiTransparenciaComParametros()
{
    return L("A lei da transparência informada possui parâmetros, sendo inválida quando \"Configurado Pelo "
             "Usuário\", verifique!");
}
QString CampoNulo(const QString &label)
{
    return L("O campo '%1' não pode ser nulo!").arg(label);
}
QString NaoIntegraCaixa()
{
    return L("Escritório configurado para não integrar com o Caixa.");
}
} // namespace KalvoCfgEscritorioTextos

using namespace KalvoCfgEscritorioTextos;

// ---------------------------------------------------------------- tax-code checker

// Accepts a collection code and variation when the tax exists and belongs to the
// checker's group (the group itself or one of its sub-groups).
struct TKalvoDMCfgEscritorio::Checador {
    const Imposto *imposto;
    QString grupo;
    TnField *codigo = nullptr;
    TnField *variacao = nullptr;

    // An empty variation reads as variation 0.
    bool ValidarImpostoGrupo(TnDMConexao &con) const
    {
        return KalvoExcecao::ImpostoDoGrupo(codigo->AsInteger(), variacao->IsNull() ? 0 : variacao->AsInteger(), grupo,
                                            &con);
    }
};

// ---------------------------------------------------------------- NFS-e fields

// Shapes the NFS-e fields of the configuration row: the value lists of the combos
// that have none of their own. The lists are those of the national layout, which
// every system the program issues through accepts.
class TKalvoDMCfgEscritorio::ConfiguradorNFSe
{
  public:
    static constexpr int kCodigoTabela = 315;
    int Variante = 0;

    void Configurar(TKalvoDMCfgEscritorio &dm) const
    {
        Lista(dm, "NATUREZAOPERACAO",
              {L("Tributação no município=1"), L("Tributação fora do município=2"), L("Isenção=3"), L("Imune=4"),
               L("Exigibilidade suspensa por decisão judicial=5"),
               L("Exigibilidade suspensa por procedimento administrativo=6")});
        Lista(dm, "REGIMEESPECIALTRIBUTACAO",
              {L("Nenhum=0"), L("Microempresa municipal=1"), L("Estimativa=2"), L("Sociedade de profissionais=3"),
               L("Cooperativa=4"), L("Microempresário Individual (MEI)=5"),
               L("Microempresário e Empresa de Pequeno Porte (ME EPP)=6")});
    }

  private:
    static void Lista(TKalvoDMCfgEscritorio &dm, const char *campo, const QStringList &linhas)
    {
        TnControleCampo *c = dm.EdFindFieldControl(L(campo));
        if (!c)
            return;
        c->tipo = ntcComboBox;
        c->valores.clear();
        for (const QString &l : linhas) {
            const qsizetype i = l.lastIndexOf(u'=');
            c->valores.append({l.left(i), l.mid(i + 1)});
        }
    }
};

// ---------------------------------------------------------------- entity

TKalvoDMCfgEscritorio::TKalvoDMCfgEscritorio() = default;
TKalvoDMCfgEscritorio::~TKalvoDMCfgEscritorio() = default;

TnRecursoDM TKalvoDMCfgEscritorio::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("CFGESCRITORIO");
    r.Caption = L("Configuração");
    r.CadCons = L("KalvoDCCfgEscritorio");
    r.DefAdic.Ordem = L("CodigoEscrit");
    r.Menu({7}, L("10 Configurações"), L("Configuração Escritório"), 10);
    r.DefAdic.Menus.last().imagem = 101;

    const auto hint = [](TnCampoRecurso &c, const char *h) { c.Definicao.Hint = L(h); };
    const auto historico = [&r](const char *campo, const char *label, const char *dicionario) {
        TnCampoRecurso &c = r.Campo(L(campo)).Label(L(label)).Dicionario(L(dicionario));
        if (QLatin1String(dicionario) == QLatin1String("CODIGOHISTCTBATIVO") ||
            QLatin1String(dicionario) == QLatin1String("CODIGOHISTCTBFPR")) {
            c.Lookup(L("TnMobDCHistoricoCtb"), L("CODIGOHISTCTB"), L("DESCRHISTCTB"));
            c.Definicao.LinkKeyFields = L(campo);
            c.Definicao.LinkLookupCadastro = L("TnMobDMHistoricoCtb");
        }
        return std::ref(c);
    };
    // An account of the chart, typed by code, named beside it and picked in the chart's list.
    const auto plano = [&r](const QString &campo, const QString &label, const char *dicionario) {
        TnCampoRecurso &c = r.Campo(campo).Label(label).Dicionario(L(dicionario));
        c.Lookup(L("TnFprDCFPRCONTA"), L("CODIGOCONTA"), L("DESCRCONTA"));
        c.Definicao.LinkKeyFields = campo;
        c.Definicao.LinkLookupCadastro = L("TnFprDMFPRCONTA");
    };
    const auto complemento = [&r](const char *campo, const char *label, const QStringList &) {
        r.Campo(L(campo)).Label(L(label)).Controle(ntcHistorio);
    };
    const auto imposto = [&r](const Imposto &t, const char *labelCodigo, const char *labelVariacao) {
        r.Campo(L(t.codigo)).Label(L(labelCodigo)).Dicionario(L("CODIGOIMPOSTO"));
        TnCampoRecurso &v = r.Campo(L(t.variacao))
                                .Label(L(labelVariacao))
                                .Dicionario(L("VARIACAOIMPOSTO"))
                                .Lookup(L("DrunvelDCImposto"), L("CODIGOIMPOSTO;VARIACAOIMPOSTO"), L("DESCRIMPOSTO"));
        v.Definicao.LinkKeyFields = L(t.codigo) + u';' + L(t.variacao);
    };
    const auto tabela = [&r](const char *campo, const char *label) {
        // The office's accounting tables: listed with F2, named beside the code.
        TnCampoRecurso &c =
            r.Campo(L(campo))
                .Label(L(label))
                .Dicionario(L("CODIGOTABCTBFIN"))
                .Lookup(L("KalvoDCTabelaCtbFin"), L("CODIGOESCRIT;CODIGOTABCTBFIN"), L("DESCRTABCTBFIN"));
        c.Definicao.LinkKeyFields = L("CODIGOESCRIT;") + L(campo);
    };

    {
        TnCampoRecurso &c = r.Campo(L("CODIGOESCRIT"))
                                .Label(L("Escritório"))
                                .Requerido()
                                .Dicionario(L("CODIGOESCRIT"))
                                .Lookup(L("nMobDCEmpresa"), L("CODIGOESCRIT"), L("NOMEESCRIT"));
        c.Definicao.LinkKeyFields = L("CODIGOESCRIT");
    }
    r.Campo(L("DESCRPADRAOSERVICOS"))
        .Label(L("Descrição Padrão dos Serviços"))
        .Separador(L("Informações sobre NFSe/RPS/Fiscal"));
    r.Campo(L("OPCAOENVIOBASECALCULO"))
        .Label(L("Enviar Base de Cálculo"))
        .Combo({L("Com valor de serviços=0"), L("Somente quando houver imposto=1")});
    r.Campo(L("ALIQUOTAISSPADRAO")).Label(L("Alíquota de ISS Padrão")).Formato(L("##0.0000"));
    r.Campo(L("DEDUZIRRESSARCIMENTOS")).Label(L("Deduzir Ressarcimentos")).Dicionario(L("DICSIMNAO")).Combo(kSimNao);
    r.Campo(L("SOMARDESCONTOS")).Label(L("Somar Troco-Crédito Mês Anterior")).Dicionario(L("DICSIMNAO")).Combo(kSimNao);
    r.Campo(L("SERIERPS")).Label(L("Série RPS"));
    r.Campo(L("SITUACAOTRIBUTARIAIPM")).Label(L("Situação Tributária"));
    r.Campo(L("NATUREZAOPERACAO")).Label(L("Natureza Operação")).Padrao(L("1"));
    r.Campo(L("REGIMEESPECIALTRIBUTACAO"))
        .Label(L("Regime Especial Tributação"))
        .Padrao(L("0"))
        .Combo({L("Nenhum=0"), L("Microempresa municipal=1"), L("Estimativa=2"), L("Sociedade de profissionais=3"),
                L("Cooperativa=4"), L("Microempresário Individual (MEI)=5"),
                L("Microempresário e Empresa de Pequeno Porte (ME EPP)=6")});
    r.Campo(L("OPTANTESIMPLESNACIONAL")).Label(L("Optante Simples Nacional")).Dicionario(L("DICSIMNAO")).Combo(kSimNao);
    r.Campo(L("NATUREZATRIBUTACAO"))
        .Label(L("Natureza Tributação"))
        .Combo({L("Simples Nacional=1"), L("Fixo=2"), L("Depósito em Juízo=3"),
                L("Exigibilidade suspensa por decisão judicial=4"),
                L("Exigibilidade suspensa por procedimento administrativo=5"), L("Isenção Parcial=6")});
    hint(r.Campo(L("CODIGOTRIBMUNICSIMPLESNACIONAL")).Label(L("Código Tributação Município")),
         "Informe o código de tributação no município na faixa de optantes do simples nacional");
    r.Campo(L("NATUREZAOPERACAOMUNICIPIO")).Label(L("Natureza Operação Município"));
    r.Campo(L("INCENTIVADORCULTURAL"))
        .Label(L("Incentivador Cultural"))
        .Dicionario(L("DICSIMNAO"))
        .Combo(kSimNao)
        .Padrao(L("'0'"));
    hint(r.Campo(L("NUMEROCADMOBCONTRIB")).Label(L("Cadastro Mobiliário Contribuintes")),
         "Número no Cadastro Mobiliário de Contribuintes");
    r.Campo(L("NUMEROLOTE")).Label(L("Número Lote"));
    r.Campo(L("SISTEMANFSE")).Label(L("Sistema NFSe")).Combo(NomesValoresSistemaNFSe()).Definicao.Hint =
        L("O sistema de NFS-e da prefeitura do escritório: digite o número, o leiaute ou provedor, "
          "ou a cidade para procurá-lo na lista");
    {
        TnCampoRecurso &c = r.Campo(L("CODIGOCFGNFSE"))
                                .Label(L("Configuração Sistema NFSe"))
                                .Lookup(L("KalvoDCCFGNFSE"), L("CODIGOCFGNFSE"), L("DESCRICAO"));
        c.Definicao.LinkLookupCadastro = L("KalvoDMCFGNFSE");
        c.Definicao.Hint = L("Configuração (endereços, ambiente, senha) do sistema NFSe do escritório");
    }
    {
        // Chosen, with the file and its password, in the certificates window; shown here for reference.
        TnCampoRecurso &c = r.Campo(L("CERTIFICADONFSE")).Label(L("Certificado Digital NFSe"));
        c.Definicao.Enabled = false;
        c.Definicao.Hint = L("Impressão digital do certificado do escritório: instale-o e escolha-o em Cadastros > "
                             "NFSe > Certificados Digitais");
    }
    hint(r.Campo(L("AEDFESCRIT")).Label(L("Código AEDF")),
         "Informe o Código AEDF - Numero da Autorização para Emissão de Documentos Fiscais Eletrônicos");

    r.Campo(L("USALEITRANSPARENCIA"))
        .Label(L("Usa Lei Transparência"))
        .Requerido()
        .Padrao(L("'0'"))
        .Combo({L("Não=0"), L("Configurado Pelo Usuário=1"), L("Índice IBPT=2")})
        .Separador(L("Configuração Lei da Transparência"));
    r.Campo(L("CODIGOSERVICOIBPT"))
        .Label(L("Serviço IBPT"))
        .Dicionario(L("CODIGOSERVICOIBPT"))
        .Lookup(L("KalvoDCLEITRANSPSERVICO"), L("CODIGOSERVICOIBPT"), L("DESCRSERVICOIBPT"));
    {
        TnCampoRecurso &c = r.Campo(L("CODIGOLEITRANSP"))
                                .Label(L("Lei Transparência"))
                                .Dicionario(L("CODIGOLEITRANSP"))
                                .Lookup(L("KalvoDCLeiTransparenciaTipo"), L("CODIGOLEITRANSP"), L("DESCRLEITRANSP"));
        c.Definicao.LinkKeyFields = L("CODIGOLEITRANSP");
        c.Definicao.OnButtonClick = L("nClientDataSetCODIGOLEITRANSPDefIntButtonClick");
    }
    r.Campo(L("USAALIQUOTAPADRAOTRANSP"))
        .Label(L("Alíquota Padrão Serviço não Configurado"))
        .Requerido()
        .Dicionario(L("DICSIMNAO"))
        .Combo(kSimNao)
        .Padrao(L("'0'"));
    r.Campo(L("ALIQUOTAPADRAOTRANSP")).Label(L("Alíquota Padrão (%)")).Dicionario(L("DICVALOR"));
    r.Campo(L("VALORLIQUIDOTRANSP"))
        .Label(L("Demonstrar Cálculo Valor Líquido"))
        .Dicionario(L("DICSIMNAO"))
        .Combo(kSimNao)
        .Padrao(L("'0'"));
    r.Campo(L("LEITRANSPITEMNS"))
        .Label(L("Demonstrar Observação por Item da NF"))
        .Dicionario(L("DICSIMNAO"))
        .Combo(kSimNao);

    hint(r.Campo(L("CONTABILIZA"))
             .Label(L("Contabilizar"))
             .Requerido()
             .Padrao(L("'0'"))
             .Combo({L("Sim, regime de competência=1"), L("Sim, regime de caixa=2"), L("Não=0")})
             .Separador(L("Demais Informações")),
         "Informe se o escritório utiliza a integração contábil");
    historico("CODIGOHISTCTBCLIENTE", "Histórico Contábil Cliente", "CODIGOHISTCTBATIVO");
    complemento("COMPLHISTCTBCLIENTE", "Complemento Histórico Contábil Cliente", kMacrosContabeis);
    historico("CODIGOHISTCTBCLIENTERECEB", "Histórico Contábil Cliente Recebimento", "CODIGOHISTCTBATIVO");
    complemento("COMPLHISTCTBCLIENTERECEB", "Complemento Histórico Contábil Cliente Recebimento", kMacrosContabeis);
    historico("CODIGOHISTCTBFORN", "Histórico Contábil Fornecedor", "CODIGOHISTCTBATIVO");
    complemento("COMPLHISTCTBFORN", "Complemento Histórico Contábil Fornecedor", kMacrosContabeis);
    historico("CODIGOHISTCTBFORNRECEB", "Histórico Contábil Fornecedor Pagamento", "CODIGOHISTCTBATIVO");
    complemento("COMPLHISTCTBFORNRECEB", "Complemento Histórico Contábil Fornecedor Pagamento", kMacrosContabeis);
    r.Campo(L("INTEGRARRCTOCAIXA"))
        .Label(L("Integrar Recebimentos"))
        .Requerido()
        .Padrao(L("'1'"))
        .Combo({L("Sim=1"), L("Não=0")});
    historico("CODIGOHISTCRED", "Histórico Recebimentos", "CODIGOHISTCTBFPR").get().Requerido();
    complemento("COMPLHISTCRED", "Complemento Histórico Recebimentos", kMacrosRecebimentos);
    historico("CODIGOHISTCONTCRED", "Histórico Recebimentos Contrapartida", "CODIGOHISTCTBFPR").get().Requerido();
    complemento("COMPLHISTCONTCRED", "Complemento Histórico Recebimentos Contrapartida", kMacrosRecebimentos);
    plano(L("CODIGOCAIXAPLANORCTOMULTA"), L("Plano Despesa / Receita Multas Recebimentos"), "CODIGOCAIXAPLANO");
    historico("CODIGOHISTMULTAREC", "Histórico Multa Recebimentos", "CODIGOHISTCTBFPR");
    plano(L("CODIGOCAIXAPLANORCTOJURO"), L("Plano Despesa / Receita Juros Recebimentos"), "CODIGOCAIXAPLANO");
    historico("CODIGOHISTJUROSREC", "Histórico Juros Recebimentos", "CODIGOHISTCTBFPR");
    plano(L("CODIGOCAIXAPLANORCTODCTO"), L("Plano Despesa / Receita Descontos Recebimentos"), "CODIGOCAIXAPLANO");
    historico("CODIGOHISTDESCONTOREC", "Histórico Descontos Recebimentos", "CODIGOHISTCTBFPR");
    plano(L("CODIGOCAIXAPLANORCTOTARIFA"), L("Plano Despesa / Receita Tarifa Recebimentos"), "CODIGOCAIXAPLANO");
    historico("CODIGOHISTTARIFASREC", "Histórico Tarifas Recebimentos", "CODIGOHISTCTBFPR");
    {
        TnCampoRecurso &c = r.Campo(L("CODIGOSERVICOESCRITTROCO"))
                                .Label(L("Serviço Troco Recebimento"))
                                .Dicionario(L("CODIGOSERVICOESCRIT"))
                                .Lookup(L("KalvoDCServicoEscrit"), L("CODIGOSERVICOESCRIT"), L("DESCRSERVICOESCRIT"));
        c.Definicao.LinkKeyFields = L("CODIGOSERVICOESCRITTROCO");
    }
    historico("CODIGOHISTTROCOREC", "Histórico Contábil Troco Recebimentos", "CODIGOHISTCTBFPR");
    r.Campo(L("TOLERANCIARETORNO"))
        .Label(L("Tolerância do Retorno Bancário acima do Título (%)"))
        .Padrao(L("50"))
        .Formato(L("##0.00"))
        .Faixa(0, 1000);
    for (const char *t : {"IRRF", "CSLL", "PIS", "COFINS", "ISS", "INSS"}) {
        plano(L("CODIGOCONTA") + L(t), L("Plano Receita / Despesa %1 Recebimentos").arg(L(t)), "CODIGOCONTA");
        const QByteArray historicoImposto = "CODIGOHIST" + QByteArray(t);
        const QByteArray rotulo = QStringLiteral("Histórico %1 Recebimentos").arg(L(t)).toUtf8();
        historico(historicoImposto.constData(), rotulo.constData(), "CODIGOHISTCTBFPR");
    }

    r.Campo(L("ALIQISS")).Label(L("Alíquota ISS (%)")).Requerido().Padrao(L("0")).Formato(L("##0.0000"));
    imposto(kISS, "Código Recolhimento ISS", "Variação Imposto ISS");
    r.Campo(L("ALIQIRRF")).Label(L("Alíquota IRRF (%)")).Requerido().Padrao(L("0")).Formato(L("##0.00"));
    imposto(kIRRF, "Código Recolhimento IRRF", "Variação Imposto IRRF");
    tabela("CODIGOTABCTBFINIRRF", "Tabela Contábil IRRF");
    r.Campo(L("ALIQINSS")).Label(L("Alíquota INSS (%)")).Requerido().Padrao(L("0")).Formato(L("##0.00"));
    imposto(kINSS, "Código Recolhimento INSS", "Variação Imposto INSS");
    tabela("CODIGOTABCTBFININSS", "Tabela Contábil INSS");
    r.Campo(L("VALORMINIMOINSS")).Label(L("Valor Mínimo INSS")).Requerido().Padrao(L("29")).Formato(L("#,##0.00"));
    r.Campo(L("ALIQCSLL")).Label(L("Alíquota CSLL (%)")).Requerido().Padrao(L("0")).Formato(L("##0.00"));
    imposto(kCSLL, "Código Recolhimento CSLL", "Variação Imposto CSLL");
    tabela("CODIGOTABCTBFINCSLL", "Tabela Contábil CSLL");
    r.Campo(L("ALIQPIS")).Label(L("Alíquota PIS (%)")).Requerido().Padrao(L("0")).Formato(L("##0.00"));
    imposto(kPIS, "Código Recolhimento PIS", "Variação Imposto PIS");
    tabela("CODIGOTABCTBFINPIS", "Tabela Contábil PIS");
    r.Campo(L("ALIQCOFINS")).Label(L("Alíquota COFINS (%)")).Requerido().Padrao(L("0")).Formato(L("##0.00"));
    imposto(kCOFINS, "Código Recolhimento COFINS", "Variação Imposto COFINS");
    tabela("CODIGOTABCTBFINCOFINS", "Tabela Contábil COFINS");
    imposto(kPISCOFINSCSLL, "Código Recolhimento PIS/COFINS/CSLL", "Variação Imposto PIS/COFINS/CSLL");
    tabela("CODIGOTABCTBFINISSRETIDO", "Tabela Contábil ISS Retido");
    r.Campo(L("LIMITEPISCONFINSCSLL"))
        .Label(L("Valor Mínimo PIS/COFINS/CSLL"))
        .Requerido()
        .Padrao(L("10"))
        .Formato(L("#,##0.00"));
    r.Campo(L("VALORMINIMOIMPFEDERAL"))
        .Label(L("Valor Mínimo Imposto Federal"))
        .Requerido()
        .Padrao(L("10"))
        .Formato(L("#,##0.00"));
    r.Campo(L("DETALHASERVICOSNF"))
        .Label(L("Detalhar Serviços NF"))
        .Requerido()
        .Padrao(L("0"))
        .Combo({L("Agrupar fixos com variáveis=1"), L("Agrupar variáveis p/ valor unitário=2"),
                L("Detalhar todos os itens=3")});

    // Kept by other parts of the program; not edited here.
    for (const char *c : {"INTEGRARPGTOCAIXA", "CODIGOCAIXAPLANOPGTO", "CODIGOCAIXAPLANOPGTOMULTA",
                          "CODIGOCAIXAPLANOPGTOJURO", "CODIGOCAIXAPLANOPGTODCTO"})
        r.Campo(L(c)).Oculto();
    return r;
}

void TKalvoDMCfgEscritorio::GerarPrincAction(TnActionList &list, int host)
{
    nGerarActionsRecurso(list, host, L("TKalvoDMCfgEscritorio"), Recurso().DefAdic, PegarVerificaSelecao());
}

QString TKalvoDMCfgEscritorio::CaminhoMenu()
{
    TnActionList lista;
    GerarPrincAction(lista, nHostModule());
    if (lista.Count() == 0)
        return QString();
    const TnAction *a = lista.At(0);
    QStringList niveis;
    for (const QString &nivel : nNiveisCategoria(a->Category())) {
        QString titulo;
        nOrdemNivel(nivel, &titulo);
        niveis << titulo.trimmed();
    }
    niveis << a->Caption();
    return niveis.join(L(" \\ "));
}

void TKalvoDMCfgEscritorio::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    FChecadores.clear();
    for (const Imposto *t : {&kISS, &kIRRF, &kINSS, &kCSLL, &kPIS, &kCOFINS, &kPISCOFINSCSLL}) {
        auto c = std::make_unique<Checador>();
        c->imposto = t;
        c->grupo = L(t->grupo);
        FChecadores.push_back(std::move(c));
    }
}

void TKalvoDMCfgEscritorio::DataModuleDestroy()
{
    TnDMClientDataSet::DataModuleDestroy();
    FChecadores.clear();
}

void TKalvoDMCfgEscritorio::nClientDataSetAfterOpen()
{
    TnDMClientDataSet::nClientDataSetAfterOpen();
    for (const auto &c : FChecadores) {
        c->codigo = Campo(L(c->imposto->codigo));
        c->variacao = Campo(L(c->imposto->variacao));
    }
}

void TKalvoDMCfgEscritorio::AntesConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::AntesConfigurar(form);
    Campo(L("NATUREZAOPERACAO"))->SetDefaultExpression(L("1"));
    Campo(L("REGIMEESPECIALTRIBUTACAO"))->SetDefaultExpression(L("0"));
}

void TKalvoDMCfgEscritorio::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    form.AdicionarBotao(nMacrosComplemento::Botao(
        *this, kComplementosContabeis + QStringList{L("COMPLHISTCRED"), L("COMPLHISTCONTCRED")},
        &TKalvoDMCfgEscritorio::MacrosHistorico));
    ConfigurarCamposNFSe();
}

bool TKalvoDMCfgEscritorio::EhInterno() const
{
    return !Form() || !EdFindFieldControl(L("NATUREZAOPERACAO"));
}

void TKalvoDMCfgEscritorio::ConfigurarCamposNFSe()
{
    if (EhInterno())
        return;
    if (!FConfiguradorNFSe) {
        FConfiguradorNFSe = std::make_unique<ConfiguradorNFSe>();
        FConfiguradorNFSe->Variante = 0;
    }
    FConfiguradorNFSe->Configurar(*this);
    FEscritorioNFSe = Escritorio();
    ++FExecucoesNFSe;
}

int TKalvoDMCfgEscritorio::Escritorio() const
{
    const TnField *f = Campo(L("CODIGOESCRIT"));
    return f->IsNull() ? 0 : f->AsInteger();
}

bool TKalvoDMCfgEscritorio::Editando() const
{
    const TnDataSetState st = nClientDataSet()->State();
    return st == dsInsert || st == dsEdit;
}

bool TKalvoDMCfgEscritorio::FormInsercao() const
{
    return Form() && nClientDataSet()->State() == dsInsert;
}

bool TKalvoDMCfgEscritorio::Contabiliza() const
{
    const QString c = Campo(L("CONTABILIZA"))->AsString().trimmed();
    return c == u"1" || c == u"2";
}

bool TKalvoDMCfgEscritorio::AliquotaDigitada(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    // "1.234,56" as typed with Brazilian separators, or "0.65" as the field shows it.
    if (t.contains(u','))
        t = t.remove(u'.').replace(u',', u'.');
    const std::optional<Decimal> d = Decimal::TryParse(t);
    return d && !d->IsZero();
}

bool TKalvoDMCfgEscritorio::VerificaValorAliquota(const QString &campoAliquota) const
{
    const TnField *f = Campo(campoAliquota);
    return !f->IsNull() && !f->AsDecimal().IsZero();
}

// A rate kept in the row that is not zero; compared as a decimal, so that a rate
// below 1 (PIS 0.65) counts as stored.
bool TKalvoDMCfgEscritorio::AliquotaGravada(const QString &campoAliquota) const
{
    return VerificaValorAliquota(campoAliquota);
}

void TKalvoDMCfgEscritorio::Habilitar(const QString &campo, bool valor)
{
    EdEnabledField(campo, valor);
    EdRequiredField(campo, valor);
}

void TKalvoDMCfgEscritorio::Desligar(const QString &campo)
{
    EdEnabledField(campo, false);
    EdRequiredField(campo, false);
    TnField *f = Campo(campo);
    if (Editando() && !f->IsNull())
        f->Clear();
}

void TKalvoDMCfgEscritorio::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    if (!Form())
        return;
    const bool todo = sender == nullptr;
    const auto por = [sender, todo](const char *campo) { return todo || Eh(sender, campo); };
    const TnDataSetState st = nClientDataSet()->State();

    if (todo && FormInsercao())
        for (const QString &t : kTabelasContabeis)
            EdEnabledField(t, false);

    if (por(kISS.aliquota)) {
        const bool d = VerificaValorAliquota(L(kISS.aliquota));
        Habilitar(L(kISS.codigo), d);
        Habilitar(L(kISS.variacao), d);
    }

    for (const Imposto *t : kComTabela) {
        if (!por(t->aliquota))
            continue;
        const bool d = VerificaValorAliquota(L(t->aliquota));
        Habilitar(L(t->codigo), d);
        Habilitar(L(t->variacao), d);
        if (Contabiliza())
            Habilitar(L(t->tabela), d);
    }

    if (por("ALIQPIS") || por("ALIQCOFINS") || por("ALIQCSLL")) {
        const bool todos = VerificaValorAliquota(L("ALIQPIS")) && VerificaValorAliquota(L("ALIQCOFINS")) &&
                           VerificaValorAliquota(L("ALIQCSLL"));
        Habilitar(L(kPISCOFINSCSLL.codigo), todos);
        Habilitar(L(kPISCOFINSCSLL.variacao), todos);
        if (todos) {
            for (const Imposto *t : {&kCSLL, &kPIS, &kCOFINS}) {
                Desligar(L(t->codigo));
                Desligar(L(t->variacao));
            }
        } else {
            if (Editando()) {
                Desligar(L(kPISCOFINSCSLL.codigo));
                Desligar(L(kPISCOFINSCSLL.variacao));
            }
            for (const Imposto *t : {&kCSLL, &kPIS, &kCOFINS}) {
                const bool d = VerificaValorAliquota(L(t->aliquota));
                Habilitar(L(t->codigo), d);
                Habilitar(L(t->variacao), d);
            }
        }
    }

    // Accounting can only be switched on for a stored configuration.
    EdEnabledField(L("CONTABILIZA"), st != dsInsert);

    if (por("CONTABILIZA")) {
        const bool on = Contabiliza();
        for (const QString &c : kHistoricosContabeis + kComplementosContabeis)
            EdEnabledField(c, on);
        if (!on) {
            for (const QString &t : kTabelasContabeis)
                EdEnabledField(t, false);
            if (Editando())
                for (const QString &c : kHistoricosContabeis + kComplementosContabeis + kTabelasContabeis)
                    if (!Campo(c)->IsNull())
                        Campo(c)->Clear();
        } else if (st == dsBrowse || st == dsEdit) {
            for (const Imposto *t : kComTabela)
                if (AliquotaGravada(L(t->aliquota)))
                    Habilitar(L(t->tabela), VerificaValorAliquota(L(t->aliquota)));
            EdEnabledField(L("CODIGOTABCTBFINISSRETIDO"), true);
        }
    }

    if (todo)
        for (const QString &c : kIntegracaoRecebimentos)
            EdEnabledField(c, true);

    bool transparencia = todo;
    for (const QString &c : kTransparencia)
        transparencia = transparencia || Eh(sender, c.toLatin1().constData());
    if (transparencia)
        ConfigurarTransparencia();

    // Both depend on the office too: they follow a change of office as well.
    if (por("AEDFESCRIT") || por("CODIGOESCRIT"))
        EdEnabledField(L("AEDFESCRIT"),
                       Escritorio() != 0 && PegarCodigoRaisMunicEscrit(Escritorio(), &Conexao()) == kMunicipioAEDF);

    if (por("CODIGOTRIBMUNICSIMPLESNACIONAL") || por("OPTANTESIMPLESNACIONAL") || por("CODIGOESCRIT")) {
        const TnField *optante = Campo(L("OPTANTESIMPLESNACIONAL"));
        const int sistema = Escritorio() != 0 ? PegarSistemaNFSeEscritorio(Escritorio(), &Conexao()) : 0;
        const bool c = Escritorio() != 0 && !optante->IsNull() && optante->AsString().trimmed() == u"1" &&
                       (sistema == nSistemaNFSe::MGM || sistema == nSistemaNFSe::AracajuSE);
        Habilitar(L("CODIGOTRIBMUNICSIMPLESNACIONAL"), c);
        if (sistema == nSistemaNFSe::AracajuSE)
            EdRequiredField(L("CODIGOTRIBMUNICSIMPLESNACIONAL"), false);
    }

    if (por("CONTABILIZA"))
        ConfigurarAutoRequerido(sender);
}

void TKalvoDMCfgEscritorio::ConfigurarTransparencia()
{
    const QString texto = Campo(L("USALEITRANSPARENCIA"))->AsString().trimmed();
    const int m = texto.isEmpty() ? 0 : texto.toInt();
    const QString usaPadrao = Campo(L("USAALIQUOTAPADRAOTRANSP"))->AsString().trimmed();
    const bool aliquota = m == 1 && (usaPadrao.isEmpty() || usaPadrao == u"1");
    Habilitar(L("CODIGOSERVICOIBPT"), m == 2);
    Habilitar(L("CODIGOLEITRANSP"), m != 0);
    EdEnabledField(L("USAALIQUOTAPADRAOTRANSP"), m == 1);
    Habilitar(L("ALIQUOTAPADRAOTRANSP"), aliquota);
    Habilitar(L("VALORLIQUIDOTRANSP"), m == 2 || aliquota);
    Habilitar(L("LEITRANSPITEMNS"), m != 0);
}

void TKalvoDMCfgEscritorio::ConfigurarAutoRequerido(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoRequerido(sender);
    if (!Form() || (sender && !Eh(sender, "CONTABILIZA")))
        return;
    const bool on = Contabiliza();
    for (const QString &c : kHistoricosContabeis)
        EdRequiredField(c, on);
    const TnDataSetState st = nClientDataSet()->State();
    for (const Imposto *t : kComTabela) {
        if (!on)
            EdRequiredField(L(t->tabela), false);
        else if ((st == dsBrowse || st == dsEdit) && AliquotaGravada(L(t->aliquota)))
            EdRequiredField(L(t->tabela), VerificaValorAliquota(L(t->aliquota)));
    }
}

void TKalvoDMCfgEscritorio::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    if (!FormInsercao())
        return;
    // A new configuration starts without accounting and without federal tax codes.
    Campo(L("CONTABILIZA"))->SetAsString(L("0"));
    for (const QString &c : kHistoricosContabeis + kComplementosContabeis)
        Campo(c)->Clear();
    for (const Imposto *t : kComTabela) {
        Campo(L(t->codigo))->Clear();
        Campo(L(t->variacao))->Clear();
        Campo(L(t->tabela))->Clear();
    }
    Campo(L(kPISCOFINSCSLL.codigo))->Clear();
    Campo(L(kPISCOFINSCSLL.variacao))->Clear();
    Campo(L("CODIGOTABCTBFINISSRETIDO"))->Clear();
}

void TKalvoDMCfgEscritorio::ConfigurarAutoValor(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    if (!Editando())
        return;
    for (const char *c : {"USALEITRANSPARENCIA", "USAALIQUOTAPADRAOTRANSP"})
        if (Campo(L(c))->AsString().trimmed().isEmpty())
            Campo(L(c))->SetAsString(L("0"));
}

void TKalvoDMCfgEscritorio::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();

    // Receipt plans must be analytic accounts of the chart.
    const struct {
        const char *campo;
        QString (*mensagem)();
    } planos[] = {{"CODIGOCAIXAPLANORCTOJURO", KalvoSCaixaPlanoJuroSintetico},
                  {"CODIGOCAIXAPLANORCTOMULTA", KalvoSCaixaPlanoMultaSintetico},
                  {"CODIGOCAIXAPLANORCTODCTO", KalvoSCaixaPlanoDctoSintetico},
                  {"CODIGOCAIXAPLANORCTOTARIFA", KalvoSCaixaPlanoTarifa}};
    for (const auto &p : planos) {
        const TnField *f = Campo(L(p.campo));
        if (f->IsNull())
            continue;
        const QVariant tipo = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("TIPOCONTA"), L("CODIGOCONTA = ?"),
                                                             {f->AsInteger()}, &Conexao());
        if (ComoInteiro(tipo) == 1)
            throw EnField(L(p.campo), p.mensagem());
    }

    const TnField *troco = Campo(L("CODIGOSERVICOESCRITTROCO"));
    if (!troco->IsNull()) {
        const QVariant tipo = nDMSQLDataSet::PegarValorCampo(
            L("SERVICOESCRIT"), L("TIPOSERVICO"), L("CODIGOSERVICOESCRIT = ?"), {troco->AsInteger()}, &Conexao());
        if (ComoInteiro(tipo) != -2)
            throw EnField(L("CODIGOSERVICOESCRITTROCO"), ServicoTroco());
    }

    for (const Imposto *t : {&kISS, &kIRRF, &kINSS, &kCSLL, &kCOFINS, &kPIS, &kPISCOFINSCSLL}) {
        const TnField *codigo = Campo(L(t->codigo));
        if (!EdEnabledField(L(t->codigo)) || codigo->IsNull())
            continue;
        for (const auto &c : FChecadores)
            if (c->imposto == t && c->codigo && !c->ValidarImpostoGrupo(Conexao()))
                throw EnField(L(t->codigo), ImpostoIncorreto(L(t->nome), L(t->grupo)));
    }

    // An office whose contracts withhold ISS keeps what the receipt of such an invoice asks for.
    if (Escritorio() > 0 && KalvoExcecao::EscritorioRetemIss(Escritorio(), Conexao())) {
        const auto codigo = [this](const char *campo) {
            const TnField *f = Campo(L(campo));
            return f->IsNull() ? 0 : f->AsInteger();
        };
        const QStringList faltas =
            KalvoExcecao::FaltasIssRetido(codigo("CODIGOCONTAISS"), codigo("CODIGOHISTISS"), Conexao());
        if (!faltas.isEmpty())
            throw EnField(faltas.first().startsWith(L("Plano")) ? L("CODIGOCONTAISS") : L("CODIGOHISTISS"),
                          KalvoExcecao::MensagemIssRetido(
                              L("Contratos do escritório %1 têm exceção ISS que retém o ISS").arg(Escritorio()),
                              Escritorio(), faltas));
    }

    if (Campo(L("USALEITRANSPARENCIA"))->AsString().trimmed() == u"1") {
        const TnField *lei = Campo(L("CODIGOLEITRANSP"));
        const int tipo = lei->IsNull() ? 0 : KalvoTipoLeiTransparencia(lei->AsInteger(), &Conexao());
        if (tipo != 1)
            throw EnField(L("CODIGOLEITRANSP"), LeiTransparenciaComParametros());
    }
}

void TKalvoDMCfgEscritorio::nClientDataSetBeforePost()
{
    if (Contabiliza()) {
        const struct {
            const char *campo;
            const char *label;
        } historicos[] = {{"CODIGOHISTCTBCLIENTE", "Histórico Contábil Cliente"},
                          {"CODIGOHISTCTBFORN", "Histórico Contábil Fornecedor"},
                          {"CODIGOHISTCTBCLIENTERECEB", "Histórico Contábil Cliente Recebimento"},
                          {"CODIGOHISTCTBFORNRECEB", "Histórico Contábil Fornecedor Pagamento"}};
        for (const auto &h : historicos)
            if (Campo(L(h.campo))->IsNull())
                throw EnField(L(h.campo), CampoNulo(L(h.label)));
        for (const Imposto *t : {&kIRRF, &kINSS, &kCSLL, &kPIS, &kCOFINS})
            if (AliquotaGravada(L(t->aliquota)) && Campo(L(t->tabela))->IsNull())
                throw EnField(L(t->tabela), CampoNulo(L("Tabela Contábil %1").arg(L(t->nome))));
    }
    TnDMClientDataSet::nClientDataSetBeforePost();
}

// The NFS-e configuration register opened from this form proposes the settings of the office and system on screen
// (its template reads these values).
void TKalvoDMCfgEscritorio::PublicarEscritorioNFSe()
{
    const TnField *sistema = Campo(L("SISTEMANFSE"));
    nDMDBXDataModel().Values.SetValue(L("pCodigoEscrit"), Escritorio() > 0 ? QVariant(Escritorio()) : QVariant());
    nDMDBXDataModel().Values.SetValue(L("pSistemaNFSe"),
                                      sistema && !sistema->IsNull() ? QVariant(sistema->AsInteger()) : QVariant());
}

void TKalvoDMCfgEscritorio::nClientDataSetAfterScroll()
{
    TnDMClientDataSet::nClientDataSetAfterScroll();
    if (!Form())
        return;
    PublicarEscritorioNFSe();
    if (Escritorio() != 0)
        ConfigurarCamposNFSe();
    ConfigurarCampo(nullptr);
}

void TKalvoDMCfgEscritorio::nClientDataSetFieldChange(TnField *field)
{
    TnDMClientDataSet::nClientDataSetFieldChange(field);
    if (!Form())
        return;
    if (Eh(field, "CODIGOESCRIT") || Eh(field, "SISTEMANFSE"))
        PublicarEscritorioNFSe();
    if (Eh(field, "CODIGOESCRIT")) {
        ProporSistemaNFSe();
        // Choosing the office the fields were shaped for again changes nothing.
        if (Escritorio() != FEscritorioNFSe)
            ConfigurarCamposNFSe();
    } else if (Eh(field, "CONTABILIZA")) {
        nClientDataSetCONTABILIZADefIntChange();
    } else if (Eh(field, "INTEGRARRCTOCAIXA")) {
        nClientDataSetINTEGRARRCTOCAIXAChange();
    }
}

// A new configuration proposes the NFS-e system of the office's city when exactly one system serves it.
void TKalvoDMCfgEscritorio::ProporSistemaNFSe()
{
    TnField *sistema = Campo(L("SISTEMANFSE"));
    if (nClientDataSet()->State() != dsInsert || Escritorio() <= 0 || (!sistema->IsNull() && sistema->AsInteger() != 0))
        return;
    const QVariantList cidade =
        nDMSQLDataSet::PegarValorCampo(
            L("ESCRITORIO E join ESTAB ES on ES.CODIGOEMPRESA = E.CODIGOEMPRESA and ES.CODIGOESTAB = E.CODIGOESTAB "
              "join MUNICIPIO MU on MU.SIGLAESTADO = ES.SIGLAESTADO and MU.CODIGOMUNIC = ES.CODIGOMUNIC"),
            L("MU.NOMEMUNIC, MU.SIGLAESTADO"), L("E.CODIGOESCRIT = ?"), {Escritorio()}, &Conexao())
            .toList();
    if (cidade.size() != 2)
        return;
    const QList<int> sistemas = SistemasNFSeDaCidade(cidade[0].toString(), cidade[1].toString());
    if (sistemas.size() == 1)
        sistema->SetAsInteger(sistemas.first());
}

void TKalvoDMCfgEscritorio::nClientDataSetCONTABILIZADefIntChange()
{
    if (Contabiliza()) {
        const QVariant lido = nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("CODIGOEMPRESA, CODIGOESTAB"),
                                                             L("CODIGOESCRIT = ?"), {Escritorio()}, &Conexao());
        const QVariantList v = lido.toList();
        if (v.size() != 2 || nValor::IsNull(v[0]) || nValor::IsNull(v[1])) {
            Ndialogs::nMessageDlg(KalvoSCfgEscritorioEmpresaFilial(), mtInformation, {L("OK")});
            Campo(L("CONTABILIZA"))->SetAsString(L("0"));
        }
    }
    ChecarConfigurarCampo(Campo(L("CONTABILIZA")));
}

void TKalvoDMCfgEscritorio::nClientDataSetINTEGRARRCTOCAIXAChange()
{
    if (Campo(L("INTEGRARRCTOCAIXA"))->AsString().trimmed() != u"0")
        return;
    QString texto = NaoIntegraCaixa();
    const QString caminho = CaminhoMenu();
    if (!caminho.isEmpty())
        texto += L(" Acesse: ") + caminho;
    Ndialogs::nMessageDlg(texto, mtWarning, {L("OK")});
}

// The templates of the class the mode names are offered in a list; the one
// picked goes into the row.
void TKalvoDMCfgEscritorio::nClientDataSetCODIGOLEITRANSPDefIntButtonClick()
{
    const QString classe = Campo(L("USALEITRANSPARENCIA"))->AsString().trimmed() == u"1"
                               ? L("TKalvoDCLeiTransparenciaUsuario")
                               : L("TKalvoDCLeiTransparencia");
    std::unique_ptr<TnDMClientDataSet> browse(CriarDMNovoAs<TnDMClientDataSet>(classe));
    if (!browse)
        return;
    browse->nClientDataSetOpen();
    TnClientDataSet *ds = browse->nClientDataSet();
    QStringList linhas;
    QVariantList codigos;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        codigos << ds->FieldByName(L("CODIGOLEITRANSP"))->Value();
        linhas << ds->FieldByName(L("CODIGOLEITRANSP"))->AsString() + L(" - ") +
                      ds->FieldByName(L("DESCRLEITRANSP"))->AsString();
    }
    int escolhido = -1;
    if (!Ndialogs::nInputQueryListBox(browse->Recurso().Caption, linhas, escolhido) || escolhido < 0 ||
        escolhido >= codigos.size())
        return;
    if (!Editando())
        nClientDataSet()->Edit();
    Campo(L("CODIGOLEITRANSP"))->SetValue(codigos[escolhido]);
}

// The template lookup offers only plain templates while the office configures the rates itself.
void TKalvoDMCfgEscritorio::FiltroLookup(const QString &campo, QString &condicao, QVariantList &params)
{
    TnDMClientDataSet::FiltroLookup(campo, condicao, params);
    if (campo.compare(L("CODIGOLEITRANSP"), Qt::CaseInsensitive) != 0 ||
        Campo(L("USALEITRANSPARENCIA"))->AsString().trimmed() != u"1")
        return;
    if (!condicao.trimmed().isEmpty())
        condicao += L(" and ");
    condicao += L("TIPO = ?");
    params << 1;
}

QStringList TKalvoDMCfgEscritorio::MacrosHistorico(const QString &campoComplemento)
{
    if (kComplementosContabeis.contains(campoComplemento, Qt::CaseInsensitive))
        return kMacrosContabeis;
    if (campoComplemento.compare(L("COMPLHISTCRED"), Qt::CaseInsensitive) == 0 ||
        campoComplemento.compare(L("COMPLHISTCONTCRED"), Qt::CaseInsensitive) == 0)
        return kMacrosRecebimentos;
    return QStringList();
}

QString TKalvoDMCfgEscritorio::DescricaoHistorico(const QString &campoCodigo) const
{
    const TnField *f = Campo(campoCodigo);
    if (f->IsNull())
        return QString();
    // The receipt histories are the financial module's; the accounting ones the suite's.
    QVariant d;
    if (f->Definicao().Dicionario.compare(L("CODIGOHISTCTBFPR"), Qt::CaseInsensitive) == 0)
        d = nDMSQLDataSet::PegarValorCampo(L("FPRHISTORICO"), L("DESCRHISTCTB"), L("CODIGOHISTCTB = ?"),
                                           {f->AsInteger()}, &Conexao());
    if (nValor::IsNull(d))
        d = nDMSQLDataSet::PegarValorCampo(L("HISTORICOCTB"), L("DESCRHISTCTB"), L("CODIGOHISTCTB = ?"),
                                           {f->AsInteger()}, &Conexao());
    return nValor::IsNull(d) ? QString() : nValor::AsString(d);
}

// The accounting switch of the financial module's configuration follows the
// office's, in the same transaction as the configuration row.
void TKalvoDMCfgEscritorio::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                              TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    if (kind != ukModify)
        return;
    const TnDeltaField &contabiliza = delta.FieldByName(L("CONTABILIZA"));
    if (!contabiliza.Changed() || ComoInteiro(contabiliza.OldValue()) == ComoInteiro(contabiliza.NewValue()))
        return;
    const int escrit = ComoInteiro(delta.FieldByName(L("CODIGOESCRIT")).OldValue());
    Nutildb::ExecutarSQLDireto(L("update FPRCFGFINANCEIRO set CONTABILIZA = ? where CODIGOESCRIT = ?"),
                               {ComoInteiro(contabiliza.NewValue()), escrit}, &Conexao());
}

KALVO_REGISTER_CLASS(TKalvoDMCfgEscritorio);
