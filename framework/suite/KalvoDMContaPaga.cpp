// Payments of the office's payables (CONTAPAGA): each one settles part of a payable of CONTAPAGAR, whose state
// follows what its payments add up to (1 open, 2 partly paid, 3 paid).
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"
#include "framework/data/Provider.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLText.h"
#include "framework/modules/FormModel.h"
#include "framework/suite/SuiteRecurso.h"

class TKalvoDMContaPaga : public TnDM<TKalvoDMContaPaga>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = L("CONTAPAGA");
        r.Caption = L("Pagamentos");
        r.DefAdic.Ordem = L("CodigoEscrit, CodigoPessoa, NumeroDctoCP, SeqCP");
        r.Menu({kSuiteHost}, L("02 Movimentos\\03 Financeiro"), L("Pagamentos"), 22);
        r.DefAdic.Menus.last().atalho = L("Shift+Ctrl+S");
        const QString dinheiro = L("#,##0.00");
        r.Campo(L("CODIGOESCRIT")).Label(L("Escritório")).Lookup(L("TnMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"));
        r.Campo(L("CODIGOPESSOA")).Label(L("Pessoa")).Lookup(L("nMobDCPESSOA"), L("CODIGOPESSOAFIN"), L("NOME"));
        r.Campo(L("NUMERODCTOCP")).Label(L("Documento"));
        r.Campo(L("SEQCP")).Label(L("Sequência"));
        r.Campo(L("DATAPGTOCP")).Label(L("Data Pagamento"));
        r.Campo(L("VALORPGTOCP")).Label(L("Valor")).Formato(dinheiro);
        r.Campo(L("MULTAPGTOCP")).Label(L("Multa")).Formato(dinheiro);
        r.Campo(L("JUROPGTOCP")).Label(L("Juro")).Formato(dinheiro);
        r.Campo(L("DESCONTOPGTOCP")).Label(L("Desconto")).Formato(dinheiro);
        r.Campo(L("NUMEROCHEQUEEMITIDO")).Label(L("Cheque Emitido"));
        r.Campo(L("CODIGODPTOESCRIT")).Label(L("Departamento"));
        r.Campo(L("OBSERVPGTO")).Label(L("Observação"));
        r.Campo(L("CODIGOCAIXACONTA"))
            .Label(L("Conta Bancária"))
            .Lookup(L("TKalvoDCCaixaConta"), L("CODIGOCAIXACONTA"), L("DESCRCAIXACONTA"));
        const char *const planos[][2] = {{"CODIGOCAIXAPLANOCP", "Plano Despesa / Receita Valor"},
                                         {"CODIGOCAIXAPLANOCPMULTA", "Plano Despesa / Receita Multa"},
                                         {"CODIGOCAIXAPLANOCPJURO", "Plano Despesa / Receita Juro"},
                                         {"CODIGOCAIXAPLANOCPDCTO", "Plano Despesa / Receita Desconto"}};
        for (const auto &plano : planos)
            r.Campo(L(plano[0])).Label(L(plano[1])).Lookup(L("TnFprDCFPRCONTA"), L("CODIGOCONTA"), L("DESCRCONTA"));
        r.Campo(L("CHAVERELACCAIXA")).Label(L("Chave Relacional Caixa"));
        return r;
    }
    // The financial module's payables (Contas a Pagar) are paid in its own window, not here: the first line says so.
    void DepoisConfigurar(TnFormModel &form) override
    {
        TnDMClientDataSet::DepoisConfigurar(form);
        form.AdicionarCabecalho({.Nome = L("LabelOndePagar"), .Texto = [] { return OndePagar(); }, .Cor = L("red")});
    }
    static QString OndePagar()
    {
        return L("Títulos lançados em Contas a Pagar são pagos em Movimentos > Financeiro > Área de Trabalho > "
                 "Pagamentos (Shift+Ctrl+W).");
    }
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        const QVariant escrit = Campo(L("CODIGOESCRIT"))->Value();
        const QVariant pessoa = Campo(L("CODIGOPESSOA"))->Value();
        const QVariant dcto = Campo(L("NUMERODCTOCP"))->Value();
        if (!nDMSQLDataSet::PegarTemRegistro(L("CONTAPAGAR"),
                                             L("CODIGOESCRIT = ? and CODIGOPESSOA = ? and NUMERODCTOCP = ?"),
                                             {escrit, pessoa, dcto}, &Conexao()))
            throw EnField(L("NUMERODCTOCP"), L("Conta a pagar não cadastrada.") + L(" ") + OndePagar());
        const TnField *valor = Campo(L("VALORPGTOCP"));
        if (valor->IsNull() || valor->AsDecimal().Sign() <= 0)
            throw EnField(L("VALORPGTOCP"), L("O valor do pagamento deve ser maior que zero."));
    }
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override
    {
        TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
        // The payable before the change (a deletion or a moved key) and the one after it.
        const auto anterior = [&](const char *c) {
            const TnDeltaField &f = delta.FieldByName(L(c));
            return kind == ukInsert ? f.Value() : f.OldValue();
        };
        const auto atual = [&](const char *c) { return PegarValorDelta(delta, L(c)); };
        AtualizarSituacao(sender->Connection(), anterior("CODIGOESCRIT"), anterior("CODIGOPESSOA"),
                          anterior("NUMERODCTOCP"));
        if (kind != ukDelete)
            AtualizarSituacao(sender->Connection(), atual("CODIGOESCRIT"), atual("CODIGOPESSOA"),
                              atual("NUMERODCTOCP"));
    }

  private:
    static void AtualizarSituacao(TnDMConexao &con, const QVariant &escrit, const QVariant &pessoa,
                                  const QVariant &dcto)
    {
        // Paid in full when the payments and their discounts reach the payable's value.
        const QString pago = nSQLValor(L("sum(p.VALORPGTOCP + coalesce(p.DESCONTOPGTOCP, 0))"));
        Nutildb::ExecutarSQLDireto(
            L("update CONTAPAGAR set STATUSCP = (select case when coalesce(") + pago + L(", 0) = 0 then 1 when ") +
                pago +
                L(" >= CONTAPAGAR.VALORCP then 3 else 2 end from CONTAPAGA p where p.CODIGOESCRIT = "
                  "CONTAPAGAR.CODIGOESCRIT "
                  "and p.CODIGOPESSOA = CONTAPAGAR.CODIGOPESSOA and p.NUMERODCTOCP = CONTAPAGAR.NUMERODCTOCP) "
                  "where CODIGOESCRIT = ? and CODIGOPESSOA = ? and NUMERODCTOCP = ?"),
            {escrit, pessoa, dcto}, &con);
    }
};
KALVO_REGISTER_CLASS(TKalvoDMContaPaga);
