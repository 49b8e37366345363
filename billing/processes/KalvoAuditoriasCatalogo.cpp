// The audits' statements. Values are bound (:escrit, :ini, :fim); texts are made with "||" and casts that
// SQLite and PostgreSQL read alike; sums of entries are compared rounded to cents.
#include "billing/processes/KalvoAuditoriasCatalogo.h"

#include "framework/core/Literal.h"
#include "framework/data/SQLText.h"

namespace
{

QString ContaResultado(const QString &conta)
{
    QStringList grupos;
    for (int n = 1; n <= 9; ++n)
        grupos << L("(substr(%1.CLASSIFCONTA, 1, 1) = '%2' and g.TIPOGRUPO%2 = 3)").arg(conta).arg(n);
    return L("%1.TIPOCONTA = 2 and exists (select 1 from FPRCFGCONTA g where ").arg(conta) + grupos.join(L(" or ")) +
           u')';
}

// The cost-centre percentages of the account aliased `conta`, summed (0 with none).
QString SomaPercentuais(const QString &conta)
{
    return nSQLValor(L("coalesce((select sum(coalesce(cc.PERCENTUALCC, 0)) from FPRCONTACUSTO cc where "
                       "cc.CODIGOCONTA = %1.CODIGOCONTA), 0)")
                         .arg(conta));
}

// The balance of the entries of `ligacao` (a link table aliased k) not zero, for the link's condition.
QString Desbalanceado(const QString &ligacao, const QString &condicao)
{
    return nSQLValor(L("coalesce((select sum(case when l.CONTACTBDEB is not null then l.VALORLCTOCTB else 0 end) "
                       "- sum(case when l.CONTACTBCRED is not null then l.VALORLCTOCTB else 0 end) from FPRLCTOCTB l "
                       "join ") +
                     ligacao +
                     L(" k on k.CODIGOESCRIT = l.CODIGOESCRIT and k.FPRCHAVELCTOCTB = l.FPRCHAVELCTOCTB "
                       "where ") +
                     condicao + L("), 0)")) +
           L(" <> 0");
}

QString Texto(const QString &expr, int tamanho = 100)
{
    return L("cast(%1 as varchar(%2))").arg(expr).arg(tamanho);
}

QString Nota(const QString &a)
{
    return a + L(".SERIENS || '-' || ") + Texto(a + L(".NUMERONS"), 20);
}

QString ContaSemTabela(int aud, const char *finalidade, const char *movimento, int tipoTabela)
{
    return L("select ") + Texto(L("ct.CODIGOCONTA")) +
           L(" as CHAVE, ct.DESCRCONTA as DESCR, 8 as GRUPO, %1 as AUD, ").arg(aud) + Texto(L("a.CODIGOACERTO"), 20) +
           L(" as DOC from FPRACERTO a join FPRACERTOCX ax on ax.CODIGOESCRIT = a.CODIGOESCRIT and "
             "ax.CODIGOACERTO = a.CODIGOACERTO join FPRCONTA ct on ct.CODIGOCONTA = ax.CODIGOCONTA "
             "where a.CODIGOESCRIT = :escrit and a.DATAACERTO between :ini and :fim and a.FINALIDADEACERTO = ") +
           L(finalidade) + L(movimento) +
           L(" and not exists (select 1 from FPRCONTATABELACTB t where t.CODIGOCONTA = ct.CODIGOCONTA and "
             "t.TIPOCONTACTB = %1)")
               .arg(tipoTabela);
}

QString NotaDesbalanceada(int grupo, int vistaPrazo)
{
    return L("select ") + Texto(L("sn.NUMERONS"), 20) + L(" || '|' || sn.SERIENS as CHAVE, ") + Nota(L("sn")) +
           L(" as DESCR, %1 as GRUPO, 10 as AUD, '' as DOC from SERVICONOTA sn where sn.CODIGOESCRIT = :escrit and "
             "sn.DATAEMISSAONS between :ini and :fim and sn.VISTAPRAZO = %2 and ")
               .arg(grupo)
               .arg(vistaPrazo) +
           Desbalanceado(L("SERVICONOTACTB"), L("k.CODIGOESCRIT = sn.CODIGOESCRIT and k.NUMERONS = sn.NUMERONS and "
                                                "k.SERIENS = sn.SERIENS"));
}

std::vector<TnDefAuditoria> Montar()
{
    using P = TnPosicaoAuditoria;
    const QString pessoa = L("TnMobDMPessoa"), conta = L("TnFprDMFprConta");
    const QString itens = L(" from SERVICONOTAITEM it join SERVICONOTA sn on sn.CODIGOESCRIT = it.CODIGOESCRIT and "
                            "sn.NUMERONS = it.NUMERONS and sn.SERIENS = it.SERIENS join SERVICOESCRIT se on "
                            "se.CODIGOSERVICOESCRIT = it.CODIGOSERVICOESCRIT where sn.CODIGOESCRIT = :escrit and "
                            "sn.DATAEMISSAONS between :ini and :fim and ");
    const QString selServico = L("select ") + Texto(L("se.CODIGOSERVICOESCRIT")) +
                               L(" as CHAVE, se.DESCRSERVICOESCRIT as DESCR, 2 as GRUPO, %1 as AUD, ") + Nota(L("it")) +
                               L(" as DOC");
    const QString caixaConta = L(" from FPRCAIXA c join FPRACERTOCX ax on ax.CODIGOESCRIT = c.CODIGOESCRIT and "
                                 "ax.CODIGOCAIXA = c.CODIGOCAIXA ");
    return {
        {ttaClienteSemEnderPadrao,
         tgaCadastrosPessoas,
         {L("SERVICONOTA"), L("PESSOAFINANCEIRO"), L("PESSOAENDERECO")},
         L("select ") + Texto(L("sn.CODIGOCLIENTE")) + L(" as CHAVE, pf.NOME as DESCR, 1 as GRUPO, 0 as AUD, ") +
             Nota(L("sn")) +
             L(" as DOC from SERVICONOTA sn join PESSOAFINANCEIRO pf on pf.CODIGOPESSOAFIN = sn.CODIGOCLIENTE "
               "where sn.CODIGOESCRIT = :escrit and sn.DATAEMISSAONS between :ini and :fim and not exists "
               "(select 1 from PESSOAENDERECO pe where pe.CODIGOPESSOAFIN = sn.CODIGOCLIENTE and pe.PADRAO = 1)"),
         pessoa,
         L("CODIGOPESSOAFIN"),
         P::Chave},
        {ttaClienteCRSemPessoa,
         tgaCadastrosPessoas,
         {L("CONTARECEBER"), L("PESSOAFINANCEIRO")},
         L("select ") + Texto(L("pf.CODIGOPESSOAFIN")) +
             L(" as CHAVE, pf.NOME as DESCR, 1 as GRUPO, 1 as AUD, cr.NUMERODCTOCR as DOC from CONTARECEBER cr "
               "join PESSOAFINANCEIRO pf on pf.CODIGOPESSOAFIN = cr.CODIGOCLIENTE where cr.CODIGOESCRIT = :escrit "
               "and cr.DATAEMISSAOCR between :ini and :fim and cr.SERIENS is null and pf.CODIGOPESSOA is null"),
         pessoa,
         L("CODIGOPESSOAFIN"),
         P::Chave},
        {ttaClienteCPSemPessoa,
         tgaCadastrosPessoas,
         {L("FPRCONTAPAGARCAB"), L("PESSOAFINANCEIRO")},
         L("select ") + Texto(L("pf.CODIGOPESSOAFIN")) + L(" as CHAVE, pf.NOME as DESCR, 1 as GRUPO, 2 as AUD, ") +
             Texto(L("cp.CODIGOPAGARCAB"), 20) +
             L(" as DOC from FPRCONTAPAGARCAB cp join PESSOAFINANCEIRO pf on pf.CODIGOPESSOAFIN = cp.CODIGOPESSOAFIN "
               "where cp.CODIGOESCRIT = :escrit and cp.DATALANCAMENTOPAGCAB between :ini and :fim and "
               "pf.CODIGOPESSOA is null"),
         pessoa,
         L("CODIGOPESSOAFIN"),
         P::Chave},
        {ttaClienteNFSemPessoa,
         tgaCadastrosPessoas,
         {L("SERVICONOTA"), L("PESSOAFINANCEIRO")},
         L("select ") + Texto(L("pf.CODIGOPESSOAFIN")) + L(" as CHAVE, pf.NOME as DESCR, 1 as GRUPO, 3 as AUD, ") +
             Nota(L("sn")) +
             L(" as DOC from SERVICONOTA sn join PESSOAFINANCEIRO pf on pf.CODIGOPESSOAFIN = sn.CODIGOCLIENTE "
               "where sn.CODIGOESCRIT = :escrit and sn.DATAEMISSAONS between :ini and :fim and "
               "pf.CODIGOPESSOA is null"),
         pessoa,
         L("CODIGOPESSOAFIN"),
         P::Chave},
        {ttaServicoSemCodMunic,
         tgaCadastrosServicos,
         {L("SERVICONOTAITEM"), L("SERVICONOTA"), L("SERVICOESCRIT")},
         selServico.arg(4) + itens + L("it.CODIGOMUNICIPAL is null"),
         L("TKalvoDMServicoEscrit"),
         L("CODIGOSERVICOESCRIT"),
         P::Chave},
        {ttaServicoSemConta,
         tgaCadastrosServicos,
         {L("SERVICONOTAITEM"), L("SERVICONOTA"), L("SERVICOESCRIT")},
         selServico.arg(5) + itens + L("se.CODIGOCAIXAPLANO is null"),
         L("TKalvoDMServicoEscrit"),
         L("CODIGOSERVICOESCRIT"),
         P::Chave},
        {ttaServicoContrato,
         tgaCadastrosContratos,
         {L("FPRCAIXA"), L("FPRACERTOCX"), L("SERVICOESCRIT"), L("SERVICOCONTRATOCUSTO"), L("SERVICOCONTRATO"),
          L("PESSOAFINANCEIRO")},
         L("select ") + Texto(L("sc.CODIGOCLIENTE")) + L(" as CHAVE, pf.NOME as DESCR, 3 as GRUPO, 6 as AUD, ") +
             Texto(L("se.CODIGOSERVICOESCRIT"), 20) + L(" || ' (' || se.DESCRSERVICOESCRIT || ')' as DOC") +
             caixaConta +
             L("join SERVICOESCRIT se on se.CODIGOCAIXAPLANO = c.CODIGOCONTA join SERVICOCONTRATOCUSTO scc on "
               "scc.CODIGOESCRIT = c.CODIGOESCRIT and scc.CODIGOSERVICOESCRIT = se.CODIGOSERVICOESCRIT "
               "join SERVICOCONTRATO sc on sc.CODIGOESCRIT = scc.CODIGOESCRIT and sc.CODIGOCLIENTE = scc.CODIGOCLIENTE "
               "join PESSOAFINANCEIRO pf on pf.CODIGOPESSOAFIN = sc.CODIGOCLIENTE "
               "where c.CODIGOESCRIT = :escrit and c.DATACAIXA between :ini and :fim "
               "group by c.CODIGOESCRIT, c.CODIGOCAIXA, sc.CODIGOCLIENTE, pf.NOME, ax.CODIGOACERTO, "
               "se.CODIGOSERVICOESCRIT, se.DESCRSERVICOESCRIT having ") +
             nSQLValor(L("sum(scc.PERCENTUALCC)")) + L(" <> 100"),
         L("TKalvoDMServicoContrato"),
         L("CODIGOCLIENTE"),
         P::EscritorioChave},
        {ttaContaResultado,
         tgaCadastrosContaResultado,
         {L("FPRCONTA"), L("FPRCFGCONTA"), L("FPRCAIXA"), L("FPRCONTACUSTO")},
         L("select ") + Texto(L("ct.CODIGOCONTA")) +
             L(" as CHAVE, ct.CLASSIFCONTA as DESCR, 4 as GRUPO, 7 as AUD, '' as DOC from FPRCONTA ct where exists "
               "(select 1 from FPRCAIXA c where c.CODIGOESCRIT = :escrit and c.DATACAIXA between :ini and :fim and "
               "c.CODIGOCONTA = ct.CODIGOCONTA) and ") +
             ContaResultado(L("ct")) + L(" and ") + SomaPercentuais(L("ct")) + L(" <> 100"),
         L("TnFprDMFPRCONTA"),
         L("CODIGOCONTA"),
         P::Chave},
        {ttaTransDifRateioCC,
         tgaTransDifRateioCC,
         {L("FPRCAIXA"), L("FPRACERTOCX"), L("FPRCONTA"), L("FPRCFGCONTA"), L("FPRCONTACUSTO"), L("FPRCAIXACUSTO")},
         L("select ") + Texto(L("ax.CODIGOACERTO")) + L(" as CHAVE, '' as DESCR, 9 as GRUPO, 18 as AUD, ") +
             Texto(L("ct.CODIGOCONTA"), 20) + L(" || ' (' || ct.DESCRCONTA || ')' as DOC") + caixaConta +
             L("join FPRCONTA ct on ct.CODIGOCONTA = c.CODIGOCONTA where c.CODIGOESCRIT = :escrit and "
               "c.DATACAIXA between :ini and :fim and ") +
             ContaResultado(L("ct")) + L(" and ") +
             nSQLValor(L("c.VALORCAIXA * ") + SomaPercentuais(L("ct")) + L(" / 100")) + L(" <> ") +
             nSQLValor(L("coalesce((select sum(coalesce(x.VALORCUSTO, 0)) from FPRCAIXACUSTO x where x.CODIGOESCRIT "
                         "= c.CODIGOESCRIT and x.CODIGOCAIXA = c.CODIGOCAIXA), 0)")),
         QString(),
         L("CODIGOACERTO"),
         P::Transacao},
        {ttaContaCRSemTab,
         tgaMovimentosContasReceber,
         {L("FPRCONTARECEBER"), L("FPRCONTA"), L("TABELACTBFINCAIXAPLANO")},
         L("select ") + Texto(L("ct.CODIGOCONTA")) + L(" as CHAVE, ct.DESCRCONTA as DESCR, 6 as GRUPO, 8 as AUD, ") +
             Texto(L("fr.CODIGORECEBER"), 20) +
             L(" as DOC from FPRCONTARECEBER fr join FPRCONTA ct on ct.CODIGOCONTA = fr.CODIGOCONTA "
               "where fr.CODIGOESCRIT = :escrit and fr.DATALANCAMENTOREC between :ini and :fim and not exists "
               "(select 1 from TABELACTBFINCAIXAPLANO t where t.CODIGOESCRIT = fr.CODIGOESCRIT and "
               "t.CODIGOCAIXAPLANO = fr.CODIGOCONTA)"),
         L("TKalvoDMTabelaCtbFinCaixaPlano"),
         L("CODIGOCAIXAPLANO"),
         P::Chave},
        {ttaContaRecebDifDebCred,
         tgaMovimentosContasReceber,
         {L("CONTARECEBER"), L("CONTARECEBERCTB"), L("FPRLCTOCTB")},
         L("select cr.NUMERODCTOCR as CHAVE, '' as DESCR, 6 as GRUPO, 9 as AUD, '' as DOC from CONTARECEBER cr "
           "where cr.CODIGOESCRIT = :escrit and cr.DATAEMISSAOCR between :ini and :fim and ") +
             Desbalanceado(L("CONTARECEBERCTB"),
                           L("k.CODIGOESCRIT = cr.CODIGOESCRIT and k.NUMERODCTOCR = cr.NUMERODCTOCR")),
         L("TKalvoDMContaReceber"),
         L("NUMERODCTOCR"),
         P::EscritorioChave,
         true},
        {ttaNotaFiscalDifDebCred,
         tgaMovimentosContasReceber,
         {L("SERVICONOTA"), L("SERVICONOTACTB"), L("FPRLCTOCTB")},
         NotaDesbalanceada(6, 2),
         L("TKalvoDMServicoNota"),
         QString(),
         P::EscritorioSerieNumero,
         true},
        {ttaContaCPSemTabProv,
         tgaMovimentosContasPagar,
         {L("FPRCONTAPAGARCAB"), L("FPRCONTA"), L("FPRCONTATABELACTB")},
         L("select ") + Texto(L("ct.CODIGOCONTA")) + L(" as CHAVE, ct.DESCRCONTA as DESCR, 7 as GRUPO, 11 as AUD, ") +
             Texto(L("cp.CODIGOPAGARCAB"), 20) +
             L(" as DOC from FPRCONTAPAGARCAB cp join FPRCONTA ct on ct.CODIGOCONTA = cp.CODIGOCONTA "
               "where cp.CODIGOESCRIT = :escrit and cp.DATALANCAMENTOPAGCAB between :ini and :fim and not exists "
               "(select 1 from FPRCONTATABELACTB t where t.CODIGOCONTA = ct.CODIGOCONTA and t.TIPOCONTACTB = 0)"),
         conta,
         L("CODIGOCONTA"),
         P::Chave},
        {ttaContaPagarDifDebCred,
         tgaMovimentosContasPagar,
         {L("FPRCONTAPAGARCAB"), L("FPRCONTAPAGARCABCTB"), L("FPRLCTOCTB")},
         L("select ") + Texto(L("cp.CODIGOPAGARCAB")) +
             L(" as CHAVE, '' as DESCR, 7 as GRUPO, 12 as AUD, '' as DOC from FPRCONTAPAGARCAB cp "
               "where cp.CODIGOESCRIT = :escrit and cp.DATALANCAMENTOPAGCAB between :ini and :fim and ") +
             Desbalanceado(L("FPRCONTAPAGARCABCTB"),
                           L("k.CODIGOESCRIT = cp.CODIGOESCRIT and k.CODIGOPAGARCAB = cp.CODIGOPAGARCAB")),
         L("TnFprDMFprContaPagarCab"),
         L("CODIGOPAGARCAB"),
         P::EscritorioChave,
         true},
        {ttaContaCaixaRecebSemTab,
         tgaMovimentosAreaTrabalho,
         {L("FPRACERTO"), L("FPRCONTARECEBERBAIXA"), L("CONTARECEBIDA"), L("CAIXACONTA"), L("TABELACTBFINCAIXACONTA")},
         L("select ") + Texto(L("cx.CODIGOCAIXACONTA")) +
             L(" as CHAVE, cx.DESCRCAIXACONTA as DESCR, 8 as GRUPO, 13 as AUD, ") + Texto(L("a.CODIGOACERTO"), 20) +
             L(" as DOC from FPRACERTO a join FPRCONTARECEBERBAIXA b on b.CODIGOESCRIT = a.CODIGOESCRIT and "
               "b.CODIGOACERTO = a.CODIGOACERTO join CONTARECEBIDA rc on rc.CODIGOESCRIT = b.CODIGOESCRIT and "
               "rc.NUMERODCTOCR = ") +
             Texto(L("b.CODIGORECEBER"), 15) +
             L(" and rc.SEQCR = b.CODIGORECBAIXA join CAIXACONTA cx on cx.CODIGOCAIXACONTA = rc.CODIGOCAIXACONTA "
               "where a.CODIGOESCRIT = :escrit and a.DATAACERTO between :ini and :fim and not exists (select 1 from "
               "TABELACTBFINCAIXACONTA t where t.CODIGOESCRIT = a.CODIGOESCRIT and "
               "t.CODIGOCAIXACONTA = cx.CODIGOCAIXACONTA)"),
         L("TKalvoDMTabelaCtbFinCaixaConta"),
         QString(),
         P::Nenhuma},
        {ttaContaPagamentoSemTabPag,
         tgaMovimentosAreaTrabalho,
         {L("FPRACERTO"), L("FPRACERTOCX"), L("FPRCONTA"), L("FPRCONTATABELACTB")},
         ContaSemTabela(14, "2", "", 1),
         conta,
         L("CODIGOCONTA"),
         P::Chave},
        {ttaTransDifDebCred,
         tgaMovimentosAreaTrabalho,
         {L("FPRACERTO"), L("FPRACERTOCTB"), L("FPRLCTOCTB")},
         L("select ") + Texto(L("a.CODIGOACERTO")) +
             L(" as CHAVE, '' as DESCR, 8 as GRUPO, 15 as AUD, '' as DOC from FPRACERTO a where "
               "a.CODIGOESCRIT = :escrit and a.DATAACERTO between :ini and :fim and ") +
             Desbalanceado(L("FPRACERTOCTB"), L("k.CODIGOESCRIT = a.CODIGOESCRIT and k.CODIGOACERTO = a.CODIGOACERTO")),
         QString(),
         L("CODIGOACERTO"),
         P::Transacao},
        {ttaContaSemTabMovCred,
         tgaMovimentosAreaTrabalho,
         {L("FPRACERTO"), L("FPRACERTOCX"), L("FPRCONTA"), L("FPRCONTATABELACTB")},
         ContaSemTabela(16, "3", " and ax.TIPOMOVCAIXA = -1", 3),
         conta,
         L("CODIGOCONTA"),
         P::Chave},
        {ttaContaSemTabMovDeb,
         tgaMovimentosAreaTrabalho,
         {L("FPRACERTO"), L("FPRACERTOCX"), L("FPRCONTA"), L("FPRCONTATABELACTB")},
         ContaSemTabela(17, "3", " and ax.TIPOMOVCAIXA = 1", 2),
         conta,
         L("CODIGOCONTA"),
         P::Chave},
        {ttaNotaFiscalDifDebCred,
         tgaMovimentosAreaTrabalho,
         {L("SERVICONOTA"), L("SERVICONOTACTB"), L("FPRLCTOCTB")},
         NotaDesbalanceada(6, 1),
         L("TKalvoDMServicoNota"),
         QString(),
         P::EscritorioSerieNumero,
         true},
    };
}

} // namespace

namespace KalvoAuditorias
{

const std::vector<TnDefAuditoria> &Catalogo()
{
    static const std::vector<TnDefAuditoria> catalogo = Montar();
    return catalogo;
}

QString CaptionGrupo(int grupo)
{
    switch (grupo) {
    case tgaCadastrosPessoas:
        return L("Cadastros - Pessoas");
    case tgaCadastrosServicos:
        return L("Cadastros - Serviços");
    case tgaCadastrosContratos:
        return L("Cadastros - Contratos");
    case tgaCadastrosContaResultado:
        return L("Cadastros - Contas Resultado");
    case tgaMovimentosContasReceber:
        return L("Movimentos - Contas a Receber");
    case tgaMovimentosContasPagar:
        return L("Movimentos - Contas a Pagar");
    case tgaMovimentosAreaTrabalho:
        return L("Movimentos - Área de trabalho (Transações)");
    case tgaTransDifRateioCC:
        return L("Rateio Centros de Custo - Área de trabalho (Transações)");
    default:
        return QString();
    }
}

QString TipoCadastro(int tipo)
{
    switch (tipo) {
    case ttaClienteSemEnderPadrao:
    case ttaClienteCRSemPessoa:
    case ttaClienteCPSemPessoa:
    case ttaClienteNFSemPessoa:
        return L("Pessoa Financeiro");
    case ttaServicoSemCodMunic:
    case ttaServicoSemConta:
        return L("Serviços");
    case ttaServicoContrato:
        return L("Contratos");
    case ttaContaResultado:
        return L("Contas Resultado");
    case ttaContaCRSemTab:
        return L("Tabelas Contábeis Plano Despesa / Receita");
    case ttaContaRecebDifDebCred:
        return L("Conta a Receber");
    case ttaNotaFiscalDifDebCred:
        return L("Nota Fiscal");
    case ttaContaPagarDifDebCred:
        return L("Conta a Pagar");
    case ttaContaCaixaRecebSemTab:
        return L("Tabelas Contábeis Conta");
    case ttaTransDifDebCred:
    case ttaTransDifRateioCC:
        return L("Transação");
    default:
        return L("Plano de Contas");
    }
}

QString Mensagem(int tipo, const QString &chave, const QString &descricao, const QString &doc)
{
    const QString dq = L("\"");
    const QString cd = chave + L(" (") + descricao + L(")");
    const QString semTabela = L(", porém sem ligação com tabela contábil");
    auto tipoTabela = [&](const char *t) -> QString { return semTabela + L(" (Tipo ") + dq + L(t) + dq + L(")"); };
    const QString desbalanceado = L(" com diferença de débitos e créditos nos lançamentos contábeis");
    switch (tipo) {
    case ttaClienteSemEnderPadrao:
        return L("Cliente ") + cd + L(", associado à nota fiscal ") + dq + doc + dq + L(", não possui endereço padrão");
    case ttaClienteCRSemPessoa:
        return L("Pessoa ") + cd + L(", associada à conta a receber ") + dq + doc + dq +
               L(", não está associado a um cliente/fornecedor");
    case ttaClienteCPSemPessoa:
        return L("Pessoa ") + cd + L(", associada à conta a pagar ") + dq + doc + dq +
               L(", não está associado a um cliente/fornecedor");
    case ttaClienteNFSemPessoa:
        return L("Pessoa ") + cd + L(", associada à nota fiscal ") + dq + doc + dq +
               L(", não está associado a um cliente/fornecedor");
    case ttaServicoSemCodMunic:
        return L("Serviço ") + cd + L(" não possuia código municipal na geração da nota fiscal ") + dq + doc + dq +
               L(". Por favor, verifique o campo ") + dq + L("Código Municipal") + dq +
               L(" deste serviço e gere a nota fiscal novamente");
    case ttaServicoSemConta:
        return L("Serviço ") + cd + L(", incluido na nota fiscal ") + dq + doc + dq +
               L(", não está vinculado a um plano de contas");
    case ttaServicoContrato:
        return L("Contrato do cliente ") + cd + L(" para o serviço ") + doc +
               L(" possui somatório do percentual de rateio diferente de 100%");
    case ttaContaResultado:
        return L("Conta ") + cd + L(" não possui rateio configurado ou o somatório do percentual difere de 100%");
    case ttaContaCRSemTab:
        return L("Plano de contas ") + cd + L(" associado a conta a receber ") + dq + doc + dq + semTabela;
    case ttaContaRecebDifDebCred:
        return L("Conta a receber ") + dq + chave + dq + desbalanceado;
    case ttaNotaFiscalDifDebCred:
        return L("Nota fiscal ") + descricao + desbalanceado;
    case ttaContaCPSemTabProv:
        return L("Plano de contas ") + cd + L(" associado a conta a pagar ") + dq + doc + dq + tipoTabela("Provisão");
    case ttaContaPagarDifDebCred:
        return L("Conta a pagar ") + dq + chave + dq + desbalanceado;
    case ttaContaCaixaRecebSemTab:
        return L("Conta caixa ") + cd + L(" associado a recebimento efetuado na transação ") + dq + doc + dq +
               semTabela;
    case ttaContaPagamentoSemTabPag:
        return L("Plano de contas ") + cd + L(" associado a pagamento efetuado na transação ") + dq + doc + dq +
               tipoTabela("Recebimento/Pagamento");
    case ttaTransDifDebCred:
        return L("Transação ") + dq + chave + dq + desbalanceado;
    case ttaContaSemTabMovCred:
        return L("Plano de contas ") + cd + L(" associado a movimentação de crédito (transação ") + dq + doc + dq +
               L(")") + tipoTabela("Movimento Crédito");
    case ttaContaSemTabMovDeb:
        return L("Plano de contas ") + cd + L(" associado a movimentação de débito (transação ") + dq + doc + dq +
               L(")") + tipoTabela("Movimento Débito");
    case ttaTransDifRateioCC:
        return L("O percentual rateado para os centros de custos na conta ") + doc + L(" da transação ") + dq + chave +
               dq + L(" difere do configurado no cadastro Plano de Contas");
    default:
        return QString();
    }
}

} // namespace KalvoAuditorias
