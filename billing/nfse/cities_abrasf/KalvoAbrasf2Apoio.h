// Small pieces the ABRASF 2.0x layouts share: the values of the positioned rows of a generator and the elements a
// 2.0x declaration writes the same way in every layout.
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

namespace nAbrasf2
{
// The text of a column of a cursor row, trimmed; empty when null or absent.
QString Campo(TnClientDataSet *ds, const char *coluna);
bool Nulo(TnClientDataSet *ds, const char *coluna);
// The child `nome` of `pai` (created on first touch) with the text; an empty text leaves an empty element, which
// the lot's clean-up removes.
void Texto(TnXmlNode pai, const char *nome, const QString &valor);
// An amount with two decimals and a point.
QString Dois(const Decimal &v);
// A column of the invoice's RPS complement: the complement cursor's, or the stored row's when the cursor does not
// carry that column.
QString CampoComplemento(TKalvoGerarArqRPS &g, const char *coluna);
// `pai`/CpfCnpj with Cnpj (inscription type 2) or Cpf.
void CpfCnpj(TnXmlNode pai, bool cnpj, const QString &documento);
// The invoice's emission date as "yyyy-MM-dd".
QString DataEmissao(TKalvoGerarArqRPS &g);
// The Rps block of a declaration: IdentificacaoRps (the invoice's number, the run's series, type 1), DataEmissao and
// Status; answers the Rps element (a replaced RPS goes after its Status).
TnXmlNode RpsDeclaracao(TKalvoGerarArqRPS &g, TnXmlNode declaracao, const QString &dataEmissao, const QString &status);
// ValorPis, ValorCofins, ValorInss, ValorIr and ValorCsll of the invoice under `valores`; answers their sum.
Decimal RetencoesFederais(TKalvoGerarArqRPS &g, TnXmlNode valores);
// RegimeEspecialTributacao (left out for code 0, "no special regime"), OptanteSimplesNacional and IncentivoFiscal
// ("1" or "2") of the invoice's RPS complement, at the end of `declaracao`.
void RegimeEOpcoes(TKalvoGerarArqRPS &g, TnXmlNode declaracao);
// The messages of an ABRASF message list (every entry that has content: Codigo - Mensagem - Correcao) appended to
// `mensagens`; false when the list is absent or empty.
bool LerMensagensAbrasf(const TnXmlNode &lista, QStringList &mensagens);
// The last elements of a declaration: RegimeEspecialTributacao (none for an empty code or 0, "no special regime";
// the codes run from 1), OptanteSimplesNacional and IncentivoFiscal ("1" when the complement says "1", else "2").
void RegimeSimplesIncentivo(TnXmlNode declaracao, TnClientDataSet *complemento, const QString &regime);
// Every InfDeclaracaoPrestacaoServico of the lot signed (the signature follows it in its Rps), then the LoteRps
// (enveloped signature, C14N); answers the signed text without a declaration.
QString AssinarDeclaracoesELote(const QString &xml, const QString &certificado);
} // namespace nAbrasf2
