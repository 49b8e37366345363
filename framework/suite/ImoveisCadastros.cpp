// Stand-in registers of the rental, sales and incorporation modules: what a clerk types so the financial module has
// rental titles and receipts, sales, construction budgets and incoming invoices to list, negotiate and account.
// Their settlements and the links to financial transactions are the other modules' own writing.
#include "framework/core/Literal.h"
#include "framework/suite/SuiteRecurso.h"

#include <initializer_list>

namespace
{

struct TnColunaImovel {
    const char *Nome;
    const char *Rotulo;
};

// An entity and its browse over `tabela`, every column labelled; the office and the person are taken from their
// lists.
TnRecursoDM RecursoImovel(bool consulta, const char *tabela, const char *caption, const char *outra, int index,
                          std::initializer_list<TnColunaImovel> colunas)
{
    TnRecursoDM r = consulta ? nSuiteRecursoConsulta(L(tabela), L("Consulta de %1").arg(L(caption)), L(outra))
                             : nSuiteRecursoCadastro(L(tabela), L(caption), L(outra),
                                                     L("60 Locação, Vendas e Incorporação"), index);
    if (!consulta) {
        r.DefAdic.Menus.last().hosts << 51;
        r.DefAdic.VerificaSelecao = L("CODIGOESCRIT");
    }
    for (const TnColunaImovel &c : colunas) {
        TnCampoRecurso &campo = r.Campo(L(c.Nome)).Label(L(c.Rotulo));
        if (consulta)
            continue;
        if (qstrcmp(c.Nome, "CODIGOESCRIT") == 0)
            campo.Requerido().Lookup(L("nMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"));
        else if (qstrcmp(c.Nome, "CODIGOPESSOAFIN") == 0)
            campo.Lookup(L("nMobDCPESSOA"), L("CODIGOPESSOAFIN"), L("NOME"));
    }
    return r;
}

} // namespace

#define KALVO_SUITE_IMOVEL(TEntidade, TConsulta, tabela, caption, index, ...)                                          \
    class TEntidade : public TnDM<TEntidade>                                                                           \
    {                                                                                                                  \
      public:                                                                                                          \
        static TnRecursoDM Recurso()                                                                                   \
        {                                                                                                              \
            return RecursoImovel(false, tabela, caption, #TConsulta, index, {__VA_ARGS__});                            \
        }                                                                                                              \
    };                                                                                                                 \
    class TConsulta : public TnDM<TConsulta>                                                                           \
    {                                                                                                                  \
      public:                                                                                                          \
        static TnRecursoDM Recurso() { return RecursoImovel(true, tabela, caption, #TEntidade, -1, {__VA_ARGS__}); }   \
    };

KALVO_SUITE_IMOVEL(TnLocDMTitulos, TnLocDCTitulos, "TITULOS", "Títulos de Locação", 10, {"CODIGOESCRIT", "Escritório"},
                   {"CODIGOTITULO", "Título"}, {"CODIGOPESSOAFIN", "Pessoa"}, {"OPERACAO", "Operação"},
                   {"SITUACAO", "Situação"}, {"DATAREFERENCIA", "Referência"}, {"DTVENCTO", "Vencimento"},
                   {"VLR", "Valor"})
KALVO_SUITE_IMOVEL(TnLocDMRecibo, TnLocDCRecibo, "RECIBO", "Recibos de Locação", 20, {"CODIGOESCRIT", "Escritório"},
                   {"CODIGORECIBO", "Recibo"}, {"CODIGOIMOVEL", "Imóvel"}, {"DTLANCAMENTO", "Lançamento"},
                   {"DTVENCIMENTO", "Vencimento"}, {"VLRALUGUEL", "Aluguel"}, {"VLRMULTA", "Valor com Multa"})
KALVO_SUITE_IMOVEL(TnLocDMReciboEvento, TnLocDCReciboEvento, "RECIBOEVENTO", "Pessoas dos Recibos", 25,
                   {"CODIGOESCRIT", "Escritório"}, {"CODIGORECIBO", "Recibo"}, {"CODIGOPESSOAFIN", "Pessoa"},
                   {"TIPOPESSOA", "Tipo Pessoa"})
KALVO_SUITE_IMOVEL(TnVenDMVenda, TnVenDCVenda, "VENDA", "Vendas", 30, {"CODIGOESCRIT", "Escritório"},
                   {"CODIGOVENDA", "Venda"}, {"CODIGOPESSOAFIN", "Comprador"}, {"DATAVENDA", "Data"},
                   {"VALORVENDA", "Valor"}, {"CODIGOCONTA", "Conta"}, {"HISTORICO", "Histórico"})
KALVO_SUITE_IMOVEL(TnIncDMObraOrcamento, TnIncDCObraOrcamento, "OBRAORCAMENTO", "Orçamentos de Obra", 40,
                   {"CODIGOESCRIT", "Escritório"}, {"CODIGOOBRA", "Obra"}, {"DATAORCAMENTO", "Data"},
                   {"VALORORCAMENTO", "Valor"}, {"CODIGOCONTA", "Conta"}, {"DESCRICAO", "Descrição"})
KALVO_SUITE_IMOVEL(TnIncDMNotaEntrada, TnIncDCNotaEntrada, "NOTAENTRADA", "Notas de Entrada", 50,
                   {"CODIGOESCRIT", "Escritório"}, {"CODIGONOTAENT", "Chave Nota"}, {"CODIGOPESSOAFIN", "Fornecedor"},
                   {"DATAENTRADA", "Entrada"}, {"VALORNOTA", "Valor"}, {"CODIGOCONTA", "Conta"},
                   {"HISTORICO", "Histórico"})

KALVO_REGISTER_CLASS(TnLocDMTitulos);
KALVO_REGISTER_CLASS(TnLocDCTitulos);
KALVO_REGISTER_CLASS(TnLocDMRecibo);
KALVO_REGISTER_CLASS(TnLocDCRecibo);
KALVO_REGISTER_CLASS(TnLocDMReciboEvento);
KALVO_REGISTER_CLASS(TnLocDCReciboEvento);
KALVO_REGISTER_CLASS(TnVenDMVenda);
KALVO_REGISTER_CLASS(TnVenDCVenda);
KALVO_REGISTER_CLASS(TnIncDMObraOrcamento);
KALVO_REGISTER_CLASS(TnIncDCObraOrcamento);
KALVO_REGISTER_CLASS(TnIncDMNotaEntrada);
KALVO_REGISTER_CLASS(TnIncDCNotaEntrada);
