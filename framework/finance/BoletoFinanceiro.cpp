// Boletos of financial titles: numbering, codes and printing.
#include "framework/finance/BoletoFinanceiro.h"

#include "framework/collection/CaixaContaBoleto.h"

#include "framework/collection/Boleto.h"
#include "framework/contracts/BoletoGrafico.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"

namespace
{

// clang-format off
// A boleto of a financial title. NOSSONUMERO is unique within the cash account (the bank's key for the title);
// the printed number, portfolio and bar code are the ones built when the boleto was last written.
TnTableDeclarer gBoleto([] {
    return TnTableDef(L("BOLETO"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOBOLETO"), true)
        .Integer(L("CODIGOEMPRESACFGBOLETO"), true)
        .SmallInt(L("CODIGOCAIXACONTA"), true)
        .BigInt(L("NOSSONUMERO"), true)
        .Integer(L("CODIGOPESSOAFIN"), true)
        .String(L("DOCUMENTO"), 50)
        .SmallInt(L("PARCELA"))
        .Date(L("DATAEMISSAO"))
        .Date(L("DATAVENCIMENTO"), true)
        .Numeric(L("VALOR"), 18, 2, true)
        .String(L("NOSSONUMEROIMPRESSO"), 30)
        .String(L("CARTEIRAIMPRESSA"), 20)
        .String(L("DIGITOCOBRANCA"), 20)
        .Char(L("CODIGOBARRA"), 44)
        .String(L("LINHADIGITAVEL"), 60)
        .Key({L("CODIGOESCRIT"), L("CODIGOBOLETO")})
        .Index(L("IXBOLETONOSSONUMERO"), {L("CODIGOCAIXACONTA"), L("NOSSONUMERO")}, true);
});
// clang-format on

struct TnConfiguracao {
    int Caixa = 0;
    int Carteira = 0;
    Ncobranca::TnContaBoleto Conta;
    QStringList Instrucoes;
};

// The configuration's cash account, complete for the bank, or the reason it is not.
TnConfiguracao LerConfiguracao(TnDMConexao &con, int escrit, int configuracao)
{
    const QVariantList cfg = nDMSQLDataSet::PegarValorCampo(L("EMPRESACFGBOLETO"), L("CODIGOCAIXACONTA, CARTEIRA"),
                                                            L("CODIGOESCRIT = ? and CODIGOEMPRESACFGBOLETO = ?"),
                                                            {escrit, configuracao}, &con)
                                 .toList();
    if (cfg.size() < 2)
        throw EnException(
            L("A configuração de boleto %1 não está cadastrada para o escritório %2.").arg(configuracao).arg(escrit));
    TnConfiguracao c;
    c.Caixa = cfg[0].toInt();
    c.Carteira = cfg[1].toInt();
    const Ncobranca::TnCaixaContaBoleto cc = Ncobranca::LerCaixaContaBoleto(con, c.Caixa);
    if (!cc.Encontrada)
        throw EnException(
            L("A conta caixa %1 da configuração de boleto %2 não foi encontrada.").arg(c.Caixa).arg(configuracao));
    QStringList faltando;
    for (const auto &[campo, nome] : {std::pair{"CODIGOBANCO", "Código Banco"},
                                      {"NUMEROAGENCIA", "Número Agência"},
                                      {"NUMEROCONTA", "Número Conta"},
                                      {"DIGITOCONTA", "Dígito Conta"},
                                      {"CODIGOCEDENTE", "Código Cedente"}})
        if (cc.Campos.value(L(campo)).isEmpty() || cc.Campos.value(L(campo)) == L("0"))
            faltando << L(nome);
    if (!faltando.isEmpty())
        throw EnException(
            L("A conta caixa %1 não tem os dados que o boleto precisa (%2).").arg(c.Caixa).arg(faltando.join(L(", "))));
    c.Conta = cc.Conta;
    if (!Ncobranca::BancoSuportado(c.Conta.Banco))
        throw EnException(L("O boleto gráfico do banco %1 não está disponível.").arg(c.Conta.Banco));
    c.Instrucoes = cc.Instrucoes;
    return c;
}

} // namespace

nFprBoleto::TnPessoaImpressa nFprBoleto::PessoaImpressa(TnDMConexao &con, int pessoa)
{
    TnPessoaImpressa p;
    const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select pf.NOME, pf.INSCFEDERAL, e.LOGRADOURO, e.ENDERECO, e.NUMERO, e.COMPLEMENTO, e.BAIRRO, "
          "e.NOMEMUNIC, e.SIGLAESTADO, e.CEP from PESSOAFINANCEIRO pf left join VENDERECO e on e.CODIGOPESSOAFIN = "
          "pf.CODIGOPESSOAFIN and e.PADRAO = 1 where pf.CODIGOPESSOAFIN = ?"),
        {pessoa}, &con);
    r->First();
    if (r->Eof())
        return p;
    auto s = [&](const char *campo) { return r->FieldByName(L(campo))->AsString().trimmed(); };
    p.Nome = s("NOME");
    p.Inscricao = Ncobranca::FormatarInscricao(s("INSCFEDERAL"));
    const QString numero = s("NUMERO").isEmpty() || s("NUMERO") == L("0") ? L("SN") : s("NUMERO");
    if (!s("ENDERECO").isEmpty())
        p.Endereco = Ncobranca::JuntarPreenchidos(
            {Ncobranca::JuntarPreenchidos({s("LOGRADOURO"), s("ENDERECO"), numero, s("COMPLEMENTO")}, L(" ")),
             s("BAIRRO")},
            L(", "));
    p.Municipio = Ncobranca::JuntarPreenchidos({s("NOMEMUNIC"), s("SIGLAESTADO")}, L("/"));
    p.Cep = s("CEP");
    return p;
}

nFprBoleto::TnPessoaImpressa nFprBoleto::EscritorioImpresso(TnDMConexao &con, int escrit)
{
    TnPessoaImpressa e = PessoaImpressa(con, escrit);
    if (e.Inscricao.isEmpty())
        e.Inscricao = Ncobranca::FormatarInscricao(
            nDMSQLDataSet::PegarValorCampo(L("ESTAB es join ESCRITORIO o on es.CODIGOEMPRESA = "
                                             "o.CODIGOEMPRESA and es.CODIGOESTAB = o.CODIGOESTAB"),
                                           L("es.INSCRFEDERAL"), L("o.CODIGOESCRIT = ?"), {escrit}, &con)
                .toString());
    return e;
}

qint64 nFprBoleto::GerarBoleto(TnDMConexao &con, int configuracao, const TnTituloBoleto &t)
{
    const TnConfiguracao cfg = LerConfiguracao(con, t.CodigoEscrit, configuracao);
    Ncobranca::TnTituloBoleto tb;
    tb.Vencimento = t.Vencimento;
    tb.Valor = t.Valor;
    tb.Emissao = t.Emissao;
    tb.Carteira = cfg.Carteira;
    const auto codigos = [&](qint64 numero) {
        tb.Sequencia = numero;
        try {
            return Ncobranca::MontarBoleto(cfg.Conta, tb);
        } catch (const EnException &ex) {
            throw EnException(L("Parcela %1: %2").arg(t.Parcela).arg(ex.Message()));
        }
    };
    // A boleto of the same cash account keeps its number: the bank knows the title by it.
    if (t.CodigoBoleto > 0) {
        const QVariant numero = nDMSQLDataSet::PegarValorCampo(
            L("BOLETO"), L("NOSSONUMERO"), L("CODIGOESCRIT = ? and CODIGOBOLETO = ? and CODIGOCAIXACONTA = ?"),
            {t.CodigoEscrit, t.CodigoBoleto, cfg.Caixa}, &con);
        if (!numero.isNull()) {
            const Ncobranca::TnBoleto b = codigos(numero.toLongLong());
            con.ExecuteDirect(L("update BOLETO set CODIGOEMPRESACFGBOLETO = ?, CODIGOPESSOAFIN = ?, DOCUMENTO = ?, "
                                "PARCELA = ?, DATAEMISSAO = ?, DATAVENCIMENTO = ?, VALOR = ?, NOSSONUMEROIMPRESSO = ?, "
                                "CARTEIRAIMPRESSA = ?, DIGITOCOBRANCA = ?, CODIGOBARRA = ?, LINHADIGITAVEL = ? where "
                                "CODIGOESCRIT = ? and CODIGOBOLETO = ?"),
                              {configuracao, t.CodigoPessoaFin, t.Documento.left(50), t.Parcela, t.Emissao,
                               t.Vencimento, t.Valor.ToVariant(), b.NossoNumero.left(30), b.Carteira.left(20),
                               b.DigitaoCobranca.left(20), b.CodigoBarra, b.LinhaDigitavel, t.CodigoEscrit,
                               t.CodigoBoleto});
            return t.CodigoBoleto;
        }
        RemoverBoletos(con, t.CodigoEscrit, {t.CodigoBoleto});
    }
    // The billing's titles of the same account are numbered in the same range: start above them.
    const qint64 acimaFaturamento = nDMSQLDataSet::PegarValorCampo(L("CONTARECEBER"), L("max(NOSSONUMERO)"),
                                                                   L("CODIGOCAIXACONTA = ?"), {cfg.Caixa}, &con)
                                        .toLongLong();
    qint64 codigo = 0;
    nDMSQLDataSet::nProximoCodigoSeguro(
        L("BOLETO"), L("NOSSONUMERO"), L("CODIGOCAIXACONTA = ?"), {cfg.Caixa},
        [&](qint64 numero) {
            const Ncobranca::TnBoleto b = codigos(numero);
            codigo = nDMSQLDataSet::PegarProximoCodigo(L("BOLETO"), L("CODIGOBOLETO"), L("CODIGOESCRIT = ?"), 0, 0,
                                                       {t.CodigoEscrit}, &con);
            con.ExecuteDirect(L("insert into BOLETO (CODIGOESCRIT, CODIGOBOLETO, CODIGOEMPRESACFGBOLETO, "
                                "CODIGOCAIXACONTA, NOSSONUMERO, CODIGOPESSOAFIN, DOCUMENTO, PARCELA, DATAEMISSAO, "
                                "DATAVENCIMENTO, VALOR, NOSSONUMEROIMPRESSO, CARTEIRAIMPRESSA, DIGITOCOBRANCA, "
                                "CODIGOBARRA, LINHADIGITAVEL) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {t.CodigoEscrit, codigo, configuracao, cfg.Caixa, numero, t.CodigoPessoaFin,
                               t.Documento.left(50), t.Parcela, t.Emissao, t.Vencimento, t.Valor.ToVariant(),
                               b.NossoNumero.left(30), b.Carteira.left(20), b.DigitaoCobranca.left(20), b.CodigoBarra,
                               b.LinhaDigitavel});
        },
        {.low = acimaFaturamento + 1}, &con);
    return codigo;
}

void nFprBoleto::RemoverBoletos(TnDMConexao &con, int escrit, const QList<qint64> &codigos)
{
    for (const qint64 c : codigos)
        con.ExecuteDirect(L("delete from BOLETO where CODIGOESCRIT = ? and CODIGOBOLETO = ?"), {escrit, c});
}

void nFprBoleto::GerarBoletosReceber(TnDMConexao &con, int escrit, int cab, int configuracao, int receber)
{
    QString sql = L("select CODIGORECEBER, CODIGOPESSOAFIN, DOCUMENTOREC, PARCELAREC, DATALANCAMENTOREC, "
                    "DATAVENCIMENTOREC, VALORREC, CODIGOBOLETO from FPRCONTARECEBER where CODIGOESCRIT = ? and "
                    "CODIGORECEBERCAB = ?");
    QVariantList params{escrit, cab};
    if (receber > 0) {
        sql += L(" and CODIGORECEBER = ?");
        params << receber;
    }
    auto parcelas = Nutildb::AbrirSQL(sql + L(" order by PARCELAREC, CODIGORECEBER"), params, &con);
    for (parcelas->First(); !parcelas->Eof(); parcelas->Next()) {
        const auto f = [&](const char *c) { return parcelas->FieldByName(L(c)); };
        TnTituloBoleto t;
        t.CodigoEscrit = escrit;
        t.CodigoPessoaFin = f("CODIGOPESSOAFIN")->AsInteger();
        t.Documento = f("DOCUMENTOREC")->AsString().trimmed();
        t.Parcela = f("PARCELAREC")->AsInteger();
        t.Emissao = f("DATALANCAMENTOREC")->AsDate();
        t.Vencimento = f("DATAVENCIMENTOREC")->AsDate();
        t.Valor = f("VALORREC")->AsDecimal();
        t.CodigoBoleto = f("CODIGOBOLETO")->IsNull() ? 0 : f("CODIGOBOLETO")->AsInt64();
        const qint64 boleto = GerarBoleto(con, configuracao, t);
        if (boleto != t.CodigoBoleto)
            con.ExecuteDirect(L("update FPRCONTARECEBER set CODIGOBOLETO = ? where CODIGOESCRIT = ? and "
                                "CODIGORECEBERCAB = ? and CODIGORECEBER = ?"),
                              {boleto, escrit, cab, f("CODIGORECEBER")->Value()});
    }
}

void nFprBoleto::RemoverBoletosReceber(TnDMConexao &con, int escrit, int cab)
{
    QList<qint64> codigos;
    auto q = Nutildb::AbrirSQL(L("select CODIGOBOLETO from FPRCONTARECEBER where CODIGOESCRIT = ? and "
                                 "CODIGORECEBERCAB = ? and CODIGOBOLETO is not null"),
                               {escrit, cab}, &con);
    for (q->First(); !q->Eof(); q->Next())
        codigos << q->Fields(0)->AsInt64();
    con.ExecuteDirect(
        L("update FPRCONTARECEBER set CODIGOBOLETO = null where CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"),
        {escrit, cab});
    RemoverBoletos(con, escrit, codigos);
}

TnDocumentoRelatorio nFprBoleto::DocumentoBoletos(TnDMConexao &con, int escrit, const QList<qint64> &codigos)
{
    const char *const classe = "TKalvoDPGerarBoletoGrafico";
    if (!nClasseDisponivel(L(classe)))
        throw EnException(L("A impressão de boletos do faturamento não está disponível nesta instalação."));
    const nFprBoleto::TnPessoaImpressa escritorio = EscritorioImpresso(con, escrit);
    const QString inscricaoEscrit = escritorio.Inscricao;
    QList<TnBoletoImpresso> boletos;
    QStringList instrucoes;
    for (const qint64 codigo : codigos) {
        const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            L("select CODIGOEMPRESACFGBOLETO, CODIGOPESSOAFIN, DOCUMENTO, PARCELA, DATAEMISSAO, DATAVENCIMENTO, "
              "VALOR, NOSSONUMEROIMPRESSO, CARTEIRAIMPRESSA, DIGITOCOBRANCA, CODIGOBARRA, LINHADIGITAVEL from BOLETO "
              "where CODIGOESCRIT = ? and CODIGOBOLETO = ?"),
            {escrit, codigo}, &con);
        r->First();
        if (r->Eof())
            continue;
        auto s = [&](const char *campo) { return r->FieldByName(L(campo))->AsString().trimmed(); };
        const TnConfiguracao cfg =
            LerConfiguracao(con, escrit, r->FieldByName(L("CODIGOEMPRESACFGBOLETO"))->AsInteger());
        if (instrucoes.isEmpty())
            instrucoes = cfg.Instrucoes;
        const nFprBoleto::TnPessoaImpressa pagador =
            PessoaImpressa(con, r->FieldByName(L("CODIGOPESSOAFIN"))->AsInteger());
        const Ncobranca::TnContaBoleto &conta = cfg.Conta;
        TnBoletoImpresso b;
        b.DataDocumento = r->FieldByName(L("DATAEMISSAO"))->AsDate();
        b.NumeroDcto = Ncobranca::JuntarPreenchidos(
            {s("DOCUMENTO"), s("PARCELA").isEmpty() ? QString() : L("Parcela ") + s("PARCELA")}, L(" - "));
        b.DataVencimento = r->FieldByName(L("DATAVENCIMENTO"))->AsDate();
        b.ValorDocumento = r->FieldByName(L("VALOR"))->AsDecimal();
        b.Sacado = pagador.Nome.left(50);
        b.InscrFederalSacado = pagador.Inscricao.left(18);
        b.EnderSacado = pagador.Endereco.left(120);
        b.MunicSacado = pagador.Municipio.left(60);
        b.CepEnderSacado = pagador.Cep.left(10);
        b.LinhaDigitavel = s("LINHADIGITAVEL");
        b.CodigoBarra = s("CODIGOBARRA");
        b.NossoNumero = s("NOSSONUMEROIMPRESSO");
        b.NomeEscritorio = escritorio.Nome.left(50);
        b.InscrFederalCedente = inscricaoEscrit.left(20);
        b.EnderEscritorio =
            Ncobranca::JuntarPreenchidos({escritorio.Endereco, escritorio.Cep, escritorio.Municipio}, L(" - "))
                .left(200);
        b.Carteira = s("CARTEIRAIMPRESSA");
        b.CodigoBanco = conta.Banco;
        b.AgenciaConta =
            Ncobranca::JuntarPreenchidos(
                {conta.Agencia, conta.Banco == 104 || conta.Banco == 748 || conta.Banco == 756
                                    ? conta.Cedente
                                    : Ncobranca::JuntarPreenchidos({conta.Conta, conta.DigitoConta}, L("-"))},
                L(" / "))
                .left(30);
        b.DigitaoCobranca = s("DIGITOCOBRANCA");
        boletos << b;
    }
    IKalvoBoletoGrafico *grafico = CriarDMAs<IKalvoBoletoGrafico>(L(classe), nullptr, L("BoletoFinanceiro"));
    struct TnDevolver {
        IKalvoBoletoGrafico *g;
        ~TnDevolver()
        {
            TnComponent *c = dynamic_cast<TnComponent *>(g);
            DestruirDM(c);
        }
    } devolver{grafico};
    return grafico->MontarBoletos(boletos, instrucoes);
}
